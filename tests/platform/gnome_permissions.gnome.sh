# session: --ask
# GNOME's screenshot permission, as its dialog stores it: with nothing stored the first
# capture makes the desktop ask, and Glimso waits for the user rather than failing at 10 s;
# a stored no fails the capture at once as a refusal; a stored yes captures.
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
trap 'kill $capture $glimso 2>/dev/null || true; wait 2>/dev/null; rm -rf "$test_home"' EXIT
"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"

# Nothing stored: the desktop shows its dialog, and the capture waits for the user.
"$GLIMSO_BIN" capture --screen 0 -o "$out/pending.png" >"$out/pending.out" 2>&1 &
capture=$!
check "the first capture waits minutes for the user" \
  wait_until 20 logged "no screenshot permission stored: the desktop may ask the user, waiting up to 90 s"
check "and is still waiting" kill -0 $capture
kill $capture; wait $capture 2>/dev/null || true; capture=
# The dialog is still up and the resident busy waiting for its answer: a new Glimso starts
# clean.
kill -KILL $glimso; wait $glimso 2>/dev/null || true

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
