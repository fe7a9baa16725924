# session: --weston
# A desktop whose portal has no back end that can take a screenshot (Weston: the portal
# hands screenshots to GNOME's back end, which never answers there): a capture fails at
# once and says that this desktop offers no way to take one, rather than waiting for an
# answer that cannot come.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
out=$test_home/out
mkdir -p "$out"
"$GLIMSO_BIN" settings set playSound false >/dev/null
glimso=
trap 'kill $glimso 2>/dev/null || true; wait 2>/dev/null; rm -rf "$test_home"' EXIT
"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"
check "on the portal" logged "screens through the desktop portal"

set +e; err=$("$GLIMSO_BIN" capture --screen 0 -o "$out/shot.png" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "the capture exits 1" "$rc" "1"
check "saying this desktop offers no way ($err)" grep -qF "This desktop offers no way to take a screenshot" <<<"$err"
check "and what the back ends would need" grep -qF "gnome.portal needs GNOME Shell" <<<"$err"
check "rather than that the desktop did not answer" sh -c "! grep -q 'did not answer' '$log'"
check "nothing is written" test ! -e "$out/shot.png"
check "the resident is still running" kill -0 $glimso
# The portal really offers screenshots, to a back end that cannot take them here.
check "the portal lists the screenshot interface" sh -c "gdbus introspect --session --dest org.freedesktop.portal.Desktop \
  --object-path /org/freedesktop/portal/desktop | grep -q 'interface org.freedesktop.portal.Screenshot'"
finish
