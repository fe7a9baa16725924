# After a capture with showPreview on, the thumbnail appears 20 points in from the
# bottom-right of the work area of the screen under the pointer, as a focusless utility
# window that leaves the focus where it was, and a click takes it away.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }

g settings set saveFolder "$test_home/shots"
g settings set showPreview true

xterm -geometry 80x24+100+100 &
term=$!
trap 'kill $term $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
window=$(xdotool search --sync --pid $term | head -1)
xdotool windowactivate --sync "$window"
focused=$(xdotool getwindowfocus)
xdotool mousemove 50 300

# The shown thumbnail: the visible window whose role is "preview".
preview_window() { glimso_window preview; }

path=$(g capture --region 10,20,400,225)
check "the capture is saved ($path)" test -f "$path"
check "the preview appears" wait_until 5 preview_window
preview=$(preview_window)
eval "$(xdotool getwindowgeometry --shell "$preview")"
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
expect_eq "its right edge is 20 in from the work area's" "$((X + WIDTH))" "$((ax + aw - 20))"
expect_eq "its bottom edge is 20 in from the work area's" "$((Y + HEIGHT))" "$((ay + ah - 20))"
expect_eq "it is 220 wide for a landscape capture" "$WIDTH" "220"
check "it is a utility window" sh -c "xprop -id $preview _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY"
check "it asks for no input focus" sh -c "xprop -id $preview WM_HINTS | grep -q 'accepts input or input focus: False'"
check "it has Glimso's class" sh -c "xprop -id $preview WM_CLASS | grep -q '\"glimso\", \"Glimso\"'"
expect_eq "the focus stays where it was" "$(xdotool getwindowfocus)" "$focused"

# On every workspace: it stays on the screen when the user switches to another one.
check "it asks for every workspace" sh -c "xprop -id $preview _NET_WM_DESKTOP | grep -q '= 4294967295'"
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
if [ "$(xdotool get_num_desktops)" -gt 1 ]; then
  xdotool set_desktop 1
  check "another workspace shows it too" wait_until 2 sh -c "[ \"\$(xdotool get_desktop)\" = 1 ]"
  check "it is still on the screen there" viewable "$preview"
  check "the terminal of the first workspace is not" sh -c "! xwininfo -id $window | grep -q IsViewable"
  xdotool set_desktop 0
fi

# Hovering shows its tooltip, though the thumbnail is never the active window.
tooltip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^glimso$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
  done
  return 1
}
xdotool mousemove $((X + WIDTH / 2 - 10)) $((Y + HEIGHT / 2)) sleep 0.1 mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
check "hovering shows the tooltip" wait_until 5 tooltip_shown

# A click (it would open the editor) takes the thumbnail away.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 click 1
check "a click dismisses the preview" wait_until 5 sh -c "! xwininfo -id $preview 2>/dev/null | grep -q IsViewable"
finish
