# The settings window of a real resident Glimso: `glimso settings open` starts Glimso and
# shows it, its controls are read and changed through the accessibility bus, and a change
# made by `glimso settings set` shows in it at once.
source "$GLIMSO_TESTS/harness/common.sh"
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
g() { "$GLIMSO_BIN" "$@"; }
trap 'kill $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
g settings set saveFolder "$test_home/shots"

settings_windows() { glimso_windows settings; }
shown() { [ -n "$(settings_windows)" ]; }

g settings open bogus 2>/dev/null && status=0 || status=$?
expect_eq "a tab Glimso does not have is a usage error" "$status" "2"
expect_eq "nothing was started for it" "$(instance_pids)" ""

check "settings open starts Glimso and shows the window" g settings open output
check "the window is mapped" wait_until 10 shown
window=$(settings_windows)
expect_eq "one window" "$(wc -w <<<"$window")" "1"
expect_eq "its title" "$(xdotool getwindowname "$window")" "Glimso Settings"
check "its class" sh -c "xprop -id $window WM_CLASS | grep -q '\"glimso\", \"Glimso\"'"
check "a second open reuses it" g settings open general
expect_eq "still one window" "$(settings_windows)" "$window"
g settings open output

GLIMSO_SETTINGS_PID=$(instance_pids) GLIMSO_SETTINGS_WINDOW=$window GLIMSO_SETTINGS_FILE=$XDG_CONFIG_HOME/Glimso/Glimso.conf \
  GLIMSO_TEST_CONFIG_HOME=$XDG_CONFIG_HOME \
  "$GLIMSO_X11_TESTS" --gtest_filter='SettingsWindowX11*' && status=0 || status=$?
expect_eq "the accessibility checks" "$status" "0"
finish
