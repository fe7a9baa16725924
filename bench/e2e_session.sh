# Shared set-up of the end-to-end latency scripts (sourced, not run): options, the
# private X session, a resident Glimso with its own settings, and the statistics.
#
# Options every script takes:  [--build DIR] [--size WxH] [--rounds N]
# DIR is the CMake build folder (default: build); the session is 1920x1080 by default;
# the script sets default_rounds before sourcing this.
set -euo pipefail

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${GLIMSO_BUILD:-$bench_root/build}
size=${GLIMSO_BENCH_SIZE:-1920x1080}
rounds=${GLIMSO_BENCH_ROUNDS:-$default_rounds}
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --size) size=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--size WxH] [--rounds N]" >&2; exit 2 ;;
  esac
done
glimso=$build/glimso
[ -x "$glimso" ] || { echo "$0: $glimso is missing; build first (make build)" >&2; exit 1; }

# Outside a session: start a private one of the chosen size and run this script in it.
if [ -z "${GLIMSO_X11_SESSION_DIR:-}" ]; then
  exec "$bench_root/scripts/x11-session" --private-home --size "$size" -- \
    env GLIMSO_BUILD="$build" GLIMSO_BENCH_SIZE="$size" GLIMSO_BENCH_ROUNDS="$rounds" bash "$0"
fi

log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
log_count() { grep -c -- "$1" "$log" 2>/dev/null || true; }
# Waits up to $1 seconds for a command to succeed.
wait_until() {
  local seconds=$1; shift
  local end=$(( $(date +%s%N) + seconds * 1000000000 ))
  while [ "$(date +%s%N)" -lt $end ]; do "$@" >/dev/null 2>&1 && return 0; sleep 0.01; done
  return 1
}
has_tool() { command -v "$1" >/dev/null 2>&1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

glimso_pid=
stop_glimso() { [ -z "$glimso_pid" ] || { kill "$glimso_pid" 2>/dev/null; wait "$glimso_pid" 2>/dev/null || true; }; }
# A resident Glimso saving PNG files into $1, with the pointer parked on the screen.
start_glimso() {
  "$glimso" settings set saveFolder "$1"
  "$glimso" 2>/dev/null &
  glimso_pid=$!
  wait_until 15 grep -q "\[app\] launch Glimso" "$log" || { echo "$0: Glimso did not start" >&2; exit 1; }
  xdotool mousemove 960 540
}

# "median p90" of the numbers on stdin (nearest rank), or "- -" without numbers.
stats() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- -"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    r = int(NR * 0.9 + 0.999999); if (r < 1) r = 1
    printf "%.1f %.1f\n", m, v[r] }'
}
