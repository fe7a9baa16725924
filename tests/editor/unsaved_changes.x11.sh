# Closing an editor with unsaved marks asks "Save changes to NAME?" through the
# accessibility bus: Cancel keeps the window and its marks, Don't Save closes it and leaves
# the file as it was.
source "$GLIMSO_TESTS/harness/common.sh"
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
g() { "$GLIMSO_BIN" "$@"; }
trap 'kill $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
work=$test_home/work
mkdir -p "$work"
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
w, h = 600, 400
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
rows = b''.join(b'\0' + bytes([200, 200, 200]) * w for _ in range(h))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
PY
cp "$work/shot.png" "$work/original.png"

editor_window() { xdotool search --onlyvisible --name '^Edit · shot.png$' | head -1; }
g edit "$work/shot.png"
check "the editor opens" wait_until 15 editor_window
win=$(editor_window)
xdotool windowactivate --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" $((WIDTH / 3)) $((HEIGHT / 2)) mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove --window "$win" $((WIDTH / 3 + step * 30)) $((HEIGHT / 2)); sleep 0.03; done
xdotool mouseup 1

ask() {
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  GLIMSO_EDITOR_PID=$(instance_pids) GLIMSO_UNSAVED_ANSWER=$1 \
    "$GLIMSO_X11_TESTS" --gtest_filter='UnsavedChangesX11*' && status=0 || status=$?
  expect_eq "the question, answered $1" "$status" "0"
}
ask Cancel
sleep 0.5
check "Cancel keeps the editor" test -n "$(editor_window)"
ask "Don't Save"
check "Don't Save closes the editor" wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Edit · shot.png$'"
check "and leaves the file as it was" cmp -s "$work/shot.png" "$work/original.png"
finish
