#!/usr/bin/env bash
# A whole scrolling capture of a real application: `glimso capture --scroll --region` over
# a Qt scroll area whose page is longer than 30 frames, so every run takes the full 30.
# Prints, per area size, the run's wall time and the time per frame beyond the specified
# 0.35 s wait (grab, signature, matching, joining, the wheel), from Glimso's log line.
#
#   bench/scroll_run.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private X session of its own (scripts/x11-session, 1920x1080 by default).
default_rounds=3
source "$(dirname "$0")/e2e_session.sh"

page_app=$build/tests/glimso_scrolling_page
[ -x "$page_app" ] || { echo "$0: $page_app is missing; build first (make build)" >&2; exit 1; }
out=$(mktemp -d)
trap 'stop_glimso; rm -rf "$out"' EXIT
"$glimso" settings set playSound false
start_glimso "$out"

printf "%-10s %7s %12s %22s\n" area frames "run ms" "ms/frame beyond wait"
for area in 400x500 1600x900; do
  w=${area%x*} h=${area#*x}
  "$page_app" --rows 60000 --width "$w" --height "$h" --at 40,40 >"$out/page.out" &
  page=$!
  wait_until 10 test -s "$out/page.out"; sleep 1
  viewport=$(tail -n1 "$out/page.out" | awk '{print $2","$3","$4","$5}')
  runs=() beyond=() frames=
  for _ in $(seq "$rounds"); do
    # Back to the top of the page between runs.
    xdotool mousemove $((60 + w / 2)) $((60 + h / 2)); for _ in $(seq 60); do xdotool click 4; done; sleep 0.5
    start=$(now_ms)
    "$glimso" capture --scroll --region "$viewport" -o "$out/run.png" >/dev/null
    runs+=($(( $(now_ms) - start )))
    line=$(grep "scroll: .* frames" "$log" | tail -n1)
    frames=$(sed -E 's/.*scroll: ([0-9]+) frames.*/\1/' <<<"$line")
    beyond+=($(sed -E 's/.* ([0-9]+) ms per frame beyond the waits.*/\1/' <<<"$line"))
  done
  printf "%-10s %7s %12s %22s\n" "$area" "$frames" "$(printf '%s\n' "${runs[@]}" | stats | cut -d' ' -f1)" \
    "$(printf '%s\n' "${beyond[@]}" | stats | cut -d' ' -f1)"
  kill "$page" 2>/dev/null; wait "$page" 2>/dev/null || true
done
