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
source "$(dirname "$0")/bench_options.sh"
if [ -z "${GLIMSO_WAYLAND_SESSION_DIR:-}" ]; then
  exec "$bench_root/scripts/wayland-session" --private-home --size "$size" -- \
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

# Something on the screen besides the background, and a keyboard for Esc.
foot -a foot sh -c 'ls -l /usr/bin | head -60; sleep 600' >/dev/null 2>&1 &
pids+=($!)
wtype -s 600000 >/dev/null 2>&1 & # keeps a keyboard on the seat
pids+=($!)
sleep 1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# times_ms COMMAND...: the command's wall time in ms, once per round after 3 warm-ups.
times_ms() {
  local i start
  for ((i = 0; i < rounds + 3; i++)); do
    rm -f "$work/shot.png"
    start=$(date +%s%N)
    "$@" >/dev/null
    [ $i -lt 3 ] || echo $(( ($(date +%s%N) - start) / 1000000 ))
  done
}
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
launches() { cat "$log" 2>/dev/null | grep -c "launch Glimso" || true; }
start_glimso() { # [ENV=VALUE...]
  local before
  before=$(launches)
  env "$@" "$glimso" 2>>"$work/glimso.err" &
  glimso_pid=$!
  pids+=($glimso_pid)
  for _ in $(seq 150); do
    [ "$(launches)" -gt "$before" ] && return 0
    sleep 0.1
  done
  echo "$0: Glimso did not start" >&2; cat "$work/glimso.err" >&2; exit 1
}
stop_glimso() { kill "$glimso_pid" 2>/dev/null; wait "$glimso_pid" 2>/dev/null || true; }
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
  printf '%-58s %9s\n' "  against grim" "$(awk -v a="${capture_stats% *}" -v b="${grim_stats% *}" 'BEGIN { printf "%.2fx", a / b }')"
  frozen_before=$(grep -c "frozen .* displays in" "$log" 2>/dev/null || true)
  overlay_stats=$(overlay_ms | stats)
  freeze_stats=$(grep -o "frozen [0-9]* displays in [0-9]* ms" "$log" | tail -n +"$((frozen_before + 1))" \
    | awk '{ print $5 }' | stats)
  row "glimso open glimso://capture to the overlay ($mode)" "$overlay_stats"
  row "  the freeze, as Glimso's log times it ($mode)" "$freeze_stats"
  if [ $mode = portal ]; then
    printf '%-58s %9s\n' "  command to overlay against the portal call" \
      "$(awk -v a="${overlay_stats% *}" -v b="${freeze_stats% *}" 'BEGIN { printf "%.2fx", a / b }')"
  fi
  stop_glimso
done
