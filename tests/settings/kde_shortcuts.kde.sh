# Glimso's global shortcuts on KDE Plasma 5.27, through the desktop's shortcuts portal: the
# portal takes them when the session is made (its own way to bind them), so nothing opens
# the desktop's shortcut settings and no entry says its shortcut is taken; a press of
# Ctrl+Alt+P starts a capture; a second start binds them again the same way, under the same
# name.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
launched() { [ "$(count_logged 'launch Glimso')" -ge "$1" ]; }
overlays_shown() { [ "$(count_logged 'overlays after')" -ge "$1" ] && app_has_focus glimso; }
export HOME=$GLIMSO_KDE_HOME
g settings set playSound false
trust_glimso

calls=$test_home/calls
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts'" >"$calls" 2>&1 &
monitor=$!
glimso=
trap 'kill $monitor $glimso 2>/dev/null; kde_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
wait_until 10 grep -q NameAcquired "$calls"

"$GLIMSO_BIN" 2>"$test_home/glimso.err" &
glimso=$!
check "the tray app starts" wait_until 15 launched 1
check "on the shortcuts portal" grep -q "shortcuts through the desktop portal" "$log"
both_bound() { grep "shortcuts bound by the portal" "$log" | tail -1 | grep -q "glimso-1 Ctrl+Alt+P" &&
  grep "shortcuts bound by the portal" "$log" | tail -1 | grep -q "glimso-2 Meta+Ctrl+Alt+P"; }
check "both shortcuts are bound as the session is made" wait_until 10 both_bound
check "BindShortcuts, which opens the desktop's settings, is not called" sh -c "! grep -q 'member=BindShortcuts' '$calls'"
check "the session has the same name at every start" grep -q 'string "session_handle_token"' "$calls"
check "no entry is marked as taken" sh -c "! grep -q 'shortcut refused\|not bound' '$log'"

# A press on the desktop starts a capture.
pointer_move 400 300
key Ctrl+Alt+p
check "Ctrl+Alt+P shows the overlay" wait_until 10 overlays_shown 1
key Escape
check "which Esc ends" wait_until 10 sh -c "! app_has_focus glimso 2>/dev/null; [ \"\$(active_app)\" != glimso ]"

# Started again, Glimso binds the same shortcuts the same way.
kill $glimso; wait $glimso 2>/dev/null || true
"$GLIMSO_BIN" 2>>"$test_home/glimso.err" &
glimso=$!
check "Glimso starts again" wait_until 15 launched 2
check "and has both shortcuts again" wait_until 10 sh -c "[ \$(grep -c 'shortcuts bound by the portal: glimso' '$log') -ge 2 ]"
check "still without BindShortcuts" sh -c "! grep -q 'member=BindShortcuts' '$calls'"
key Ctrl+Alt+p
check "and Ctrl+Alt+P works again" wait_until 10 overlays_shown 2
key Escape
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
