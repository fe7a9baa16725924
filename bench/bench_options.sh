# What every end-to-end benchmark script shares (sourced, not run): its options and the
# statistics. The script sets default_rounds before sourcing this.
#
# Options:  [--build DIR] [--size WxH] [--rounds N]
# DIR is the CMake build folder (default: build); the session is 1920x1080 by default.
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

# "median p90" of the numbers on stdin (nearest rank), or "- -" without numbers.
stats() {
  sort -n | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- -"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    r = int(NR * 0.9 + 0.999999); if (r < 1) r = 1
    printf "%.1f %.1f\n", m, v[r] }'
}

# times_ms COMMAND...: the command's wall time in ms, once per round after 3 warm-ups (the
# output it makes, $work/shot.png, removed before each).
times_ms() {
  local i start
  for ((i = 0; i < rounds + 3; i++)); do
    rm -f "$work/shot.png"
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    [ $i -lt 3 ] || echo $(( ($(date +%s%N) - start) / 1000000 ))
  done
}
# interleave NAME...: runs the functions NAME in turn, 3 warm-up rounds and then $rounds
# measured ones, starting each round one further along the list (so that none always
# follows the same other); each function leaves its time in ms in $ms, and the measured
# times go to $work/times.NAME, one a line.
interleave() {
  local i j n=$#
  local names=("$@")
  for ((i = 0; i < rounds + 3; i++)); do
    for ((j = 0; j < n; j++)); do
      local name=${names[$(((i + j) % n))]}
      rm -f "$work/shot.png"
      ms=
      "$name"
      [ $i -lt 3 ] || echo "$ms" >>"$work/times.$name"
    done
  done
}
# wall COMMAND...: sets $ms to the command's wall time.
wall() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
}
# ratio "MEDIAN P90" "MEDIAN P90": the first median over the second, as "1.23x".
ratio() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.2fx", a / b }'; }
