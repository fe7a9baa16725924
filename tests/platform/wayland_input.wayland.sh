# The wayland tests' input (tests/harness/wayland.sh) as a real client receives it: wev,
# which prints every event it gets, full-screen so that its coordinates are the layout's.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/wayland.sh"
command -v wev >/dev/null || { echo "wev is missing; run scripts/install-deps" >&2; exit 1; }

events=$test_home/events
stdbuf -oL wev >"$events" 2>&1 & # a line at a time, so each event can be waited for
wev=$!
trap 'kill $wev 2>/dev/null; wayland_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
read -r width height < <(screen_size)
wait_until 10 app_has_focus wev || { echo "FAIL: wev never had the focus" >&2; exit 1; }
swaymsg -q '[app_id=wev] fullscreen enable'
window_covers() { [ "$(focused_window)" = "wev 0 0 $1 $2" ]; }
check "wev covers the screen" wait_until 10 window_covers "$width" "$height"

# Succeeds when the events after the first $1 lines match every further pattern.
events_since() {
  local since=$1 pattern; shift
  for pattern in "$@"; do tail -n +"$((since + 1))" "$events" | grep -qE "$pattern" || return 1; done
}
# expect_events DESCRIPTION 'COMMAND' PATTERN...: runs the command, then waits for events.
expect_events() {
  local what=$1 command=$2 since; shift 2
  since=$(wc -l <"$events")
  eval "$command"
  check "$what" wait_until 10 events_since "$since" "$@"
}
pressed() { echo "button: [0-9]+ \\($1\\), state: 1"; }
released() { echo "button: [0-9]+ \\($1\\), state: 0"; }

expect_events "a move lands on its exact point" 'pointer_move 100 200' 'motion: .*x, y: 100\.0+, 200\.0+'
expect_events "the last point of the screen" "pointer_move $((width - 1)) $((height - 1))" \
  "motion: .*x, y: $((width - 1))\\.0+, $((height - 1))\\.0+"
expect_events "press" 'pointer_press' "$(pressed left)"
expect_events "release" 'pointer_release' "$(released left)"
expect_events "a right click" 'pointer_click right' "$(pressed right)" "$(released right)"
expect_events "a drag ends where it was asked to" 'pointer_drag 300 300 400 350' \
  'x, y: 300\.0+, 300\.0+' "$(pressed left)" 'x, y: 400\.0+, 350\.0+' "$(released left)"
expect_events "two notches down" 'pointer_wheel 2' 'axis: .*\(vertical\), value: 30\.0+'
expect_events "a notch up" 'pointer_wheel -1' 'axis: .*\(vertical\), value: -15\.0+'
expect_events "a key by its name" 'key Escape' 'sym: Escape '
expect_events "a key with a modifier" 'key Ctrl+z' 'depressed: [0-9a-f]+: Control' 'sym: z '
expect_events "text" 'type_text Hi' 'sym: H ' 'sym: i '

# On a HiDPI output the pointer, started again for the new layout, still hits exact points.
swaymsg -q output HEADLESS-1 scale 2
wayland_input_stop
wayland_input_start
read -r width height < <(screen_size)
check "wev covers the scaled screen" wait_until 10 window_covers "$width" "$height"
expect_events "an exact point at scale 2" 'pointer_move 100 200' 'motion: .*x, y: 100\.0+, 200\.0+'
finish
