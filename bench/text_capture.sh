#!/usr/bin/env bash
# Time from the release that ends a text pick to the text on the clipboard, with a
# resident Glimso and a warm engine, over an 800x600 area of real UI text (drawn over
# gtk3-widget-factory, or an xterm full of text when it is missing). Measured from the
# release (`xdotool mouseup 1`, whose own start-up is included) until `xclip` reads the new
# text, and from Glimso's log ("picked" to "text done", ms resolution).
#
#   bench/text_capture.sh [--build DIR] [--rounds N]
#
# Runs in a private X session of its own (1920x1080).
default_rounds=5
source "$(dirname "$0")/e2e_session.sh"

work=$(mktemp -d)
app_pid=
trap 'stop_glimso; [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null; rm -rf "$work"' EXIT
if has_tool gtk3-widget-factory; then
  gtk3-widget-factory >/dev/null 2>&1 &
  app_pid=$!
  wait_until 15 sh -c "xdotool search --onlyvisible --name 'widget' | grep -q ." || true
  window=$(xdotool search --onlyvisible --name 'widget' | head -1)
else
  xterm -geometry 100x36 -title words -e sh -c 'man bash | col -b | head -60; sleep 600' &
  app_pid=$!
  wait_until 15 sh -c "xdotool search --name '^words$' | grep -q ."
  window=$(xdotool search --name '^words$' | head -1)
fi
xdotool windowmove "$window" 100 100
sleep 1
start_glimso "$work"
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

for ((i = 0; i <= rounds; i++)); do # round 0 warms the engine
  printf 'round %d' "$i" | xclip -selection clipboard
  done_before=$(log_count "\[capture\] text done")
  "$glimso" open glimso://text
  wait_until 10 sh -c "[ \$(grep -c 'overlays after' '$log') -gt $i ]"
  xdotool mousemove 150 150 mousedown 1 mousemove 500 400 mousemove 950 750
  sleep 1.5 # the user aims while the engine starts
  t0=$(date +%s%N)
  xdotool mouseup 1
  wait_until 20 sh -c "! xclip -o -selection clipboard 2>/dev/null | grep -qx 'round $i'"
  t1=$(date +%s%N)
  wait_until 5 sh -c "[ \$(grep -c '\[capture\] text done' '$log') -gt $done_before ]"
  if [ "$i" -gt 0 ]; then
    echo $(( (t1 - t0) / 1000000 )) >>"$work/click"
    picked=$(grep "\[capture\] picked" "$log" | tail -1 | cut -d' ' -f2)
    finished=$(grep "\[capture\] text done" "$log" | tail -1 | cut -d' ' -f2)
    python3 -c "import sys; from datetime import datetime as d; f='%H:%M:%S.%f'; print(int((d.strptime(sys.argv[2], f) - d.strptime(sys.argv[1], f)).total_seconds() * 1000))" "$picked" "$finished" >>"$work/log"
  fi
  sleep 0.5
done
echo
echo "Text capture of an 800x600 area, release to clipboard (ms; median and p90 of $rounds)"
echo "release to xclip reading the text: $(stats <"$work/click")"
echo "Glimso's log, picked to text done: $(stats <"$work/log")"
echo "characters copied in the last round: $(clipboard | wc -c)"
