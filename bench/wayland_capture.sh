#!/usr/bin/env bash
# Glimso on a headless Wayland desktop (sway), against grim in the same session:
#   (a) `glimso capture --screen 0 -o FILE` as a whole command (process start to exit, the
#       PNG written), with a resident Glimso, against `grim FILE`; with the compositor's
#       own copying (the default on wlroots desktops) and through the desktop portal
#       (GLIMSO_WAYLAND_CAPTURE=portal, as on GNOME and KDE Plasma);
#   (b) from `glimso open glimso://capture` to the overlay holding the keyboard focus (the
#       compositor's focus event), without the URL command's 200 ms settle pause,
#       against the portal call itself (the freeze as Glimso's log times it, through the
#       portal).
#
#   bench/wayland_capture.sh [--build DIR] [--size WxH] [--rounds N]
#
# Runs in a private headless Wayland session of its own (scripts/wayland-session,
# 1920x1080 by default).
default_rounds=15
session=wayland
source "$(dirname "$0")/desktop_session.sh"

# Something on the screen besides the background, and a keyboard for Esc.
foot -a foot sh -c 'ls -l /usr/bin | head -60; sleep 600' >/dev/null 2>&1 &
pids+=($!)
wtype -s 600000 >/dev/null 2>&1 & # keeps a keyboard on the seat
pids+=($!)
sleep 1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The compositor's window events, each stamped with the time it was read (ns): the
# overlay's focus is seen the moment sway gives it, without polling.
events=$work/events
swaymsg -m -r -t subscribe '["window"]' | while IFS= read -r line; do echo "$(date +%s%N) $line"; done >"$events" &
pids+=($!)
# The time (ns) of the first focus event for APP after line $2 of the events, waiting for it.
focus_time() {
  local app=$1 since=$2 stamp
  for _ in $(seq 1000); do
    stamp=$(tail -n +"$((since + 1))" "$events" | grep '"change": *"focus"' | grep "\"app_id\": *\"$app\"" | head -1 | cut -d' ' -f1)
    [ -n "$stamp" ] && { echo "$stamp"; return 0; }
    sleep 0.005
  done
  return 1
}
# Command to overlay focused, N rounds, each dismissed with Esc; ms per line.
overlay_ms() {
  local i start since
  for ((i = 0; i < rounds; i++)); do
    since=$(wc -l <"$events")
    start=$(date +%s%N)
    "$glimso" open glimso://capture
    echo $(( ($(focus_time glimso "$since") - start) / 1000000 - 200 ))
    since=$(wc -l <"$events")
    wtype -k Escape
    focus_time foot "$since" >/dev/null
    sleep 0.2
  done
}

printf '%-58s %9s %9s\n' "Wayland ($size), $rounds rounds" "median" "p90"
row() { printf '%-58s %6s ms %6s ms\n' "$1" $2; }
grim_stats=$(times_ms grim "$work/shot.png" | stats)
row "grim FILE" "$grim_stats"
for mode in compositor portal; do
  if [ $mode = portal ]; then start_glimso GLIMSO_WAYLAND_CAPTURE=portal; else start_glimso; fi
  "$glimso" capture --screen 0 -o "$work/shot.png" >/dev/null
  capture_stats=$(times_ms "$glimso" capture --screen 0 -o "$work/shot.png" | stats)
  row "glimso capture --screen 0 -o FILE ($mode)" "$capture_stats"
  printf '%-58s %9s\n' "  against grim" "$(ratio "$capture_stats" "$grim_stats")"
  frozen_before=$(grep -c "frozen .* displays in" "$log" 2>/dev/null || true)
  overlay_stats=$(overlay_ms | stats)
  freeze_stats=$(grep -o "frozen [0-9]* displays in [0-9]* ms" "$log" | tail -n +"$((frozen_before + 1))" \
    | awk '{ print $5 }' | stats)
  row "glimso open glimso://capture to the overlay ($mode)" "$overlay_stats"
  row "  the freeze, as Glimso's log times it ($mode)" "$freeze_stats"
  if [ $mode = portal ]; then
    printf '%-58s %9s\n' "  command to overlay against the portal call" \
      "$(ratio "$overlay_stats" "$freeze_stats")"
  fi
  stop_glimso
done
