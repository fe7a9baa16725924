# The onboarding window on a real session: it opens at the first start while the
# session's accessibility is off, it moves when dragged by its background, its "Turn On"
# switches the accessibility bus on, "Done" marks it completed, a set-up start shows no
# window, and "Restart Glimso" (Ctrl+R) starts a new Glimso once the old one has gone.
source "$GLIMSO_TESTS/harness/common.sh"

a11y_get() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled
}
a11y_set() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "variant:boolean:$1" >/dev/null
}
a11y_is() { [[ $(a11y_get) == *"boolean $1"* ]]; }
# The visible window of role "onboarding", if any.
onboarding_window() { glimso_window onboarding; }
no_onboarding_window() { ! onboarding_window >/dev/null; }
tray_icon() { xdotool search --classname '^glimso$' >/dev/null; }
stop_glimso() {
  kill "$1" 2>/dev/null || true
  wait_until 10 sh -c "! kill -0 $1" || kill -9 "$1" 2>/dev/null || true
}

# The first start, with the session's accessibility off.
rm -f "$onboarding_state"
a11y_set false
check "accessibility is off to begin with" a11y_is false
"$GLIMSO_BIN" &
pid=$!
check "the onboarding window opens at the first start" wait_until 15 onboarding_window
window=$(onboarding_window || true)
if [ -n "$window" ]; then
  expect_eq "its title" "$(xdotool getwindowname "$window")" "Welcome to Glimso"
  check "its title bar shows Glimso's icon" sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (48 x 48)'"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  check "it is about 560 wide" test "$WIDTH" -ge 540 -a "$WIDTH" -le 600
  check "and at least 500 high" test "$HEIGHT" -ge 500
  # Dragged by its background (the margin beside the cards), it moves.
  x0=$X y0=$Y
  xdotool mousemove --sync $((X + WIDTH - 10)) $((Y + HEIGHT / 2)) mousedown 1
  for step in 1 2 3 4 5 6; do xdotool mousemove --sync $((X + WIDTH - 10 + step * 10)) $((Y + HEIGHT / 2 + step * 5)); sleep 0.05; done
  xdotool mouseup 1
  moved() { eval "$(xdotool getwindowgeometry --shell "$window")"; [ $((X - x0)) -ge 40 ] && [ $((Y - y0)) -ge 20 ]; }
  check "dragging its background moves it" wait_until 5 moved
  # "Turn On" has the keyboard; Space presses it.
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers space
  check "Turn On switches the session's accessibility on" wait_until 5 a11y_is true
  # Everything granted now: Return is "Done".
  sleep 1.5 # the monitor's next refresh at the latest makes "Done" the default button
  xdotool key --clearmodifiers Return
  check "Done closes the window" wait_until 5 no_onboarding_window
  check "Done marks the onboarding completed" wait_until 5 grep -q '"onboardingCompleted": true' "$onboarding_state"
fi
stop_glimso "$pid"

# Set up, accessibility on: a start shows no window.
"$GLIMSO_BIN" &
pid=$!
check "the set-up Glimso starts" wait_until 15 tray_icon
check "the launch is logged" wait_until 10 grep -q '\[app\] launch Glimso ' "$XDG_DATA_HOME/Glimso/Logs/glimso.log"
sleep 1 # a window shown at launch would be mapped by now
check "a set-up start with accessibility on shows no onboarding" no_onboarding_window
stop_glimso "$pid"

# Accessibility off again: the window reopens at the start, and Ctrl+R restarts Glimso.
a11y_set false
"$GLIMSO_BIN" &
pid=$!
check "a start with accessibility off opens the window again" wait_until 15 onboarding_window
window=$(onboarding_window || true)
if [ -n "$window" ]; then
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+r
  check "Restart Glimso ends this Glimso" wait_until 15 sh -c "! kill -0 $pid"
  new_instance() { instance_pids | grep -vx "$pid" | grep -q .; }
  check "and a new Glimso starts after it" wait_until 15 new_instance
  check "which opens the window again" wait_until 15 onboarding_window
fi
for p in $(instance_pids); do stop_glimso "$p"; done
wait "$pid" 2>/dev/null || true
a11y_set true || true

finish
