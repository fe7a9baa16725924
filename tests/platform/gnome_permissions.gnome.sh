# session: --ask
# GNOME's screenshot permission, as its dialog stores it: with nothing stored the first
# capture makes the desktop ask, and Glimso waits for the user rather than failing at 10 s,
# saying so and answering its commands meanwhile; a stored no fails the capture at once as
# a refusal; a stored yes captures.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
out=$test_home/out
mkdir -p "$out"
"$GLIMSO_BIN" settings set playSound false >/dev/null
store() { # ANSWER: as the dialog's Allow or Deny stores it
  gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore \
    --object-path /org/freedesktop/impl/portal/PermissionStore \
    --method org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['$1']" >/dev/null
}
glimso= capture=
# What reaches the desktop's notification server (the log names a notice, not its words).
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$out/notify.txt" 2>/dev/null &
monitor=$!
notified() { grep -q -- "$1" "$out/notify.txt" 2>/dev/null; }
trap 'kill $capture $glimso $monitor 2>/dev/null || true; wait 2>/dev/null; rm -rf "$test_home"' EXIT
# Qt's Wayland plugin and Mesa's EGL leave a little memory behind at exit, outside Glimso:
# under a leak checker its report (in glimso.err) does not make this resident's exit unclean.
LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:exitcode=0} "$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"

# Nothing stored: the desktop shows its dialog, and the capture waits for the user.
"$GLIMSO_BIN" capture --screen 0 -o "$out/pending.png" >"$out/pending.out" 2>&1 &
capture=$!
check "the first capture waits minutes for the user" \
  wait_until 20 logged "no screenshot permission stored: the desktop may ask the user, waiting up to 90 s"
check "and is still waiting" kill -0 $capture
# No tray on GNOME: a notice says what Glimso waits for.
check "a notice says Glimso waits for the user" wait_until 20 notified "Waiting for you to allow Glimso to take screenshots"
# Meanwhile Glimso answers its commands: its settings show, and quit ends it cleanly.
check "glimso settings open is answered while the desktop asks" "$GLIMSO_BIN" settings open
check "the capture still waits" kill -0 $capture
check "glimso quit is answered while the desktop asks" "$GLIMSO_BIN" quit
check "the resident ends" wait_until 20 sh -c "! kill -0 $glimso 2>/dev/null"
set +e; wait $glimso; rc=$?; set -e; glimso=
expect_eq "cleanly" "$rc" "0"
check "giving the wait up" logged "\[capture\] freeze given up"
set +e; wait $capture; rc=$?; set -e; capture=
expect_eq "the waiting capture fails" "$rc" "1"
check "saying it was given up ($(cat "$out/pending.out"))" grep -qF "The capture was given up." "$out/pending.out"
check "writing nothing" test ! -e "$out/pending.png"
expect_eq "and nothing is left in ~/Pictures" "$(pictures_left)" "0"

store no
"$GLIMSO_BIN" 2>>"$out/glimso.err" &
glimso=$!
check "the resident starts again" wait_until 20 sh -c "[ \$(grep -c 'launch Glimso' '$log') -ge 2 ]"
set +e; err=$("$GLIMSO_BIN" capture --screen 0 -o "$out/denied.png" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "a stored no fails the capture" "$rc" "1"
check "as a refusal ($err)" grep -qF "The desktop refused the screenshot." <<<"$err"
check "writing nothing" test ! -e "$out/denied.png"

store yes
remember_desktop
check "a stored yes captures" "$GLIMSO_BIN" capture --screen 0 -o "$out/granted.png"
check "with the desktop's pixels" like_desktop "$out/granted.png"
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
