#!/usr/bin/env bash
# Glimso on a headless GNOME Shell, against the desktop's own screenshot tool and the bare
# portal call in the same session: `glimso capture --screen 0 -o FILE` as a whole command
# (process start to exit, the PNG written) with a resident Glimso, against
# `gnome-screenshot -f FILE`, and against the portal's own time from call to answer
# (bench/portal_call.py, which writes no PNG of its own).
#
#   bench/gnome_capture.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private headless GNOME session of its own (scripts/gnome-session).
default_rounds=15
source "$(dirname "$0")/bench_options.sh"
if [ -z "${GLIMSO_GNOME_SESSION_DIR:-}" ]; then
  exec "$bench_root/scripts/gnome-session" --private-home --monitor "$size" -- \
    env GLIMSO_BUILD="$build" GLIMSO_BENCH_SIZE="$size" GLIMSO_BENCH_ROUNDS="$rounds" bash "$0"
fi

work=$(mktemp -d)
export XDG_STATE_HOME=$work/state HOME=$work/home
mkdir -p "$XDG_STATE_HOME/Glimso" "$HOME"
printf '{"onboardingCompleted": true}\n' >"$XDG_STATE_HOME/Glimso/onboarding.json"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"$glimso" settings set saveFolder "$work/shots"
"$glimso" settings set playSound false

foot sh -c 'ls -l /usr/bin | head -60; sleep 600' >/dev/null 2>&1 &
pids+=($!)
"$glimso" 2>/dev/null &
pids+=($!)
for _ in $(seq 200); do grep -q 'launch Glimso' "$log" 2>/dev/null && break; sleep 0.1; done

# times_ms COMMAND...: the command's wall time in ms, once per round after 3 warm-ups.
times_ms() {
  local i start
  for ((i = 0; i < rounds + 3; i++)); do
    rm -f "$work/shot.png"
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    [ $i -lt 3 ] || echo $(( ($(date +%s%N) - start) / 1000000 ))
  done
}
row() { printf '%-48s %9s %9s\n' "$1" ${2}; }
ratio() { awk -v a="${1% *}" -v b="${2% *}" 'BEGIN { printf "%.2fx", a / b }'; }

printf '%-48s %9s %9s\n' "GNOME Shell ($size), $rounds rounds, ms" "median" "p90"
tool=$(times_ms gnome-screenshot -f "$work/shot.png" | stats)
row "gnome-screenshot -f FILE" "$tool"
portal=$(/usr/bin/python3 "$bench_root/bench/portal_call.py" $((rounds + 3)) | tail -n +4 | stats)
row "the bare portal call (call to answer)" "$portal"
ours=$(times_ms "$glimso" capture --screen 0 -o "$work/shot.png" | stats)
row "glimso capture --screen 0 -o FILE" "$ours"
printf '%-48s %9s\n' "  against gnome-screenshot" "$(ratio "$ours" "$tool")"
printf '%-48s %9s\n' "  against the bare portal call" "$(ratio "$ours" "$portal")"
