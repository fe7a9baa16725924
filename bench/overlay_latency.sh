#!/usr/bin/env bash
# Time from a capture command to the overlay mapped on the screen and to its first full
# paint (X MapNotify, then DAMAGE covering 90 % of the window), with a resident Glimso:
#   (a) `glimso open glimso://capture`: includes the 200 ms settle pause the URL command
#       waits on purpose, so it is also shown without it;
#   (b) the global shortcut Ctrl+Alt+P, pressed by `xdotool key` (its start-up, a few
#       ms, is included), in quick rounds and after 6 s idle, once the buffers kept
#       between captures have been parked (the X server keeps them, Glimso lets go);
#   (c) `flameshot gui` with a resident flameshot, when flameshot is installed.
#
#   bench/overlay_latency.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private X session of its own (scripts/x11-session; 1920x1080 by default,
# --size 3840x2160 for 4K); needs DIR/bench/glimso_x_event_watch (built with the
# project when libxcb-damage0-dev is installed).
default_rounds=15
source "$(dirname "$0")/e2e_session.sh"

watch=$build/bench/glimso_x_event_watch
[ -x "$watch" ] || { echo "$0: $watch is missing (install libxcb-damage0-dev and rebuild)" >&2; exit 1; }
results=$(mktemp -d)
flameshot_pid=
stop_flameshot() { [ -z "$flameshot_pid" ] || { kill "$flameshot_pid" 2>/dev/null; wait "$flameshot_pid" 2>/dev/null || true; }; }
trap 'stop_glimso; stop_flameshot; rm -rf "$results"' EXIT

visible_windows_of() { { xdotool search --onlyvisible --class "$1" 2>/dev/null || true; } | wc -l; }
# Glimso's tray icon is a visible window of its class too: compare with the count before.
windows_back_to() { [ "$(visible_windows_of "$1")" -le "$2" ]; }

# measure FILE CLASS N COMMAND...: N rounds of the command, each dismissed with Esc; the
# "map paint" pairs go to FILE.
measure() {
  local file=$1 class=$2 n=$3; shift 3
  local i out before
  for ((i = 1; i <= n; i++)); do
    before=$(visible_windows_of "$class")
    if out=$("$watch" --class "$class" --timeout 10000 -- "$@" 2>/dev/null); then
      echo "$out" >>"$file"
    else
      echo "$0: round $i of '$*' timed out" >&2
    fi
    # Esc until the window is gone: the first one may come before the keyboard is taken.
    for _ in 1 2 3 4 5; do
      xdotool key Escape
      wait_until 1 windows_back_to "$class" "$before" && break
    done
    sleep 0.3 # let the application settle before the next round
  done
}

folder=$results/saved
mkdir "$folder"
start_glimso "$folder"
# Warm-up: the first overlays of a session pay once for loading fonts and code.
measure /dev/null glimso 2 "$glimso" open glimso://capture
measure "$results/url" glimso "$rounds" "$glimso" open glimso://capture
measure "$results/key" glimso "$rounds" xdotool key ctrl+alt+p
# The first capture after a pause: the kept buffers have been parked (5 s after the
# last capture), so this process takes their pages back.
cold_rounds=$(( rounds < 5 ? rounds : 5 ))
for ((i = 1; i <= cold_rounds; i++)); do
  sleep 6
  measure "$results/cold" glimso 1 xdotool key ctrl+alt+p
done
stop_glimso

if has_tool flameshot; then
  quiet_flameshot "$folder"
  flameshot >/dev/null 2>&1 &
  flameshot_pid=$!
  flameshot_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.flameshot.Flameshot | grep -q true
  }
  wait_until 15 flameshot_up || echo "$0: the flameshot daemon did not register on D-Bus" >&2
  measure /dev/null flameshot 2 flameshot gui
  measure "$results/flameshot" flameshot "$rounds" flameshot gui
  stop_flameshot
fi

column_of() { if [ -s "$1" ]; then cut -d' ' -f"$2" "$1"; fi; }
minus_settle() { awk '{ printf "%.1f\n", $1 - 200 }'; }
row() { # row LABEL "MAP_MEDIAN MAP_P90" "PAINT_MEDIAN PAINT_P90" COUNT
  local m p
  read -ra m <<<"$2"
  read -ra p <<<"$3"
  printf "%-38s %8s %8s %10s %8s %6s\n" "$1" "${m[0]}" "${m[1]}" "${p[0]}" "${p[1]}" "$4"
}
count() { [ -s "$1" ] && wc -l <"$1" || echo 0; }

echo
echo "Overlay latency at $size (ms from the command's start; median and p90)"
printf "%-38s %8s %8s %10s %8s %6s\n" "command" "map" "p90" "paint" "p90" "runs"
row "glimso open glimso://capture" "$(column_of "$results/url" 1 | stats)" \
  "$(column_of "$results/url" 2 | stats)" "$(count "$results/url")"
row "  the same without the 200 ms settle" "$(column_of "$results/url" 1 | minus_settle | stats)" \
  "$(column_of "$results/url" 2 | minus_settle | stats)" "$(count "$results/url")"
row "Ctrl+Alt+P (xdotool key)" "$(column_of "$results/key" 1 | stats)" \
  "$(column_of "$results/key" 2 | stats)" "$(count "$results/key")"
row "  the same after 6 s idle" "$(column_of "$results/cold" 1 | stats)" \
  "$(column_of "$results/cold" 2 | stats)" "$(count "$results/cold")"
if [ -s "$results/flameshot" ]; then
  row "flameshot gui (resident daemon)" "$(column_of "$results/flameshot" 1 | stats)" \
    "$(column_of "$results/flameshot" 2 | stats)" "$(count "$results/flameshot")"
  median() { column_of "$1" "$2" | stats | cut -d' ' -f1; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }'; }
  echo
  echo "flameshot / Glimso, medians: map $(ratio "$(median "$results/flameshot" 1)" "$(median "$results/key" 1)")x," \
    "paint $(ratio "$(median "$results/flameshot" 2)" "$(median "$results/key" 2)")x (shortcut);" \
    "map $(ratio "$(median "$results/flameshot" 1)" "$(column_of "$results/url" 1 | stats | cut -d' ' -f1)")x," \
    "paint $(ratio "$(median "$results/flameshot" 2)" "$(column_of "$results/url" 2 | stats | cut -d' ' -f1)")x (URL, as measured)"
else
  echo "(flameshot is not installed: no comparison)"
fi
