# `glimso edit FILE` on real files: an arrow dragged with the mouse, Return saves over the
# file and only the pixels around the arrow change; Ctrl+Z before saving gives back the
# original pixels.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
# A grey PNG of $2 x $3 pixels.
grey_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
rows = b''.join(b'\0' + bytes([200, 200, 200]) * w for _ in range(h))
open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                       + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
PY
}
# The bounding box (WxH+X+Y) of the pixels that differ by more than 3 between two PNG
# files, "0x0+0+0" when none.
changed_box() {
  python3 - <(convert "$1" ppm:-) <(convert "$2" ppm:-) <<'PY'
import sys
def ppm(path):
    data = open(path, 'rb').read()
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        end = pos
        while not data[end:end + 1].isspace(): end += 1
        parts.append(data[pos:end]); pos = end
    return int(parts[1]), int(parts[2]), data[pos + 1:]
(w, h, a), (_, _, b) = ppm(sys.argv[1]), ppm(sys.argv[2])
xs, ys = [], []
for i in range(w * h):
    if max(abs(a[3 * i + c] - b[3 * i + c]) for c in range(3)) > 3:
        xs.append(i % w); ys.append(i // w)
print('0x0+0+0' if not xs else '%dx%d+%d+%d' % (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, min(xs), min(ys)))
PY
}

glimso=
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
work=$test_home/work
mkdir -p "$work"
grey_png "$work/original.png" 600 400
cp "$work/original.png" "$work/shot.png"
cp "$work/original.png" "$work/undo.png"

# Files that are not images are refused at once, before any Glimso starts.
echo "just words" >"$work/notes.png"
for bad in "$work/notes.png" "$work/missing.png"; do
  set +e; err=$(g edit "$bad" 2>&1 >/dev/null); rc=$?; set -e
  expect_eq "edit $(basename "$bad") exits 2" "$rc" "2"
  check "edit $(basename "$bad") says why" grep -q "^glimso: " <<<"$err"
done
expect_eq "refused files start no Glimso" "$(instance_pids)" ""

# Drags from one image point to another in the editor window $1 (600 x 400 image).
drag_in_image() {
  local win=$1 x0=$2 y0=$3 x1=$4 y1=$5
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local ch=$((HEIGHT - 50))
  local k
  k=$(python3 -c "print(min(($WIDTH - 24) / 600, ($ch - 24) / 400))")
  view() { python3 -c "k=$k; print(round(($WIDTH - 600*k)/2 + $1*k), round(50 + ($ch - 400*k)/2 + $2*k))"; }
  read -r ax ay < <(view "$x0" "$y0")
  read -r bx by < <(view "$x1" "$y1")
  xdotool mousemove --window "$win" "$ax" "$ay" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $((ax + (bx - ax) * step / 8)) $((ay + (by - ay) * step / 8))
    sleep 0.03
  done
  xdotool mouseup 1
}

# Keys go through XTest to the active editor: Return closes the window on the key press, so
# a release sent to the window itself could find it gone.
editor_window() { xdotool search --sync --onlyvisible --name "^Edit · $1\$" | head -1; }

# An arrow dragged across the middle, then Return.
expect_eq "edit starts Glimso and opens the editor" "$(g edit "$work/shot.png"; echo $?)" "0"
glimso=$(instance_pids)
win=$(editor_window shot.png)
check "the editor window appears" test -n "$win"
expect_eq "its role is editor" "$(xprop -id "$win" WM_WINDOW_ROLE | cut -d'"' -f2)" "editor"
expect_eq "its class is Glimso's" "$(xprop -id "$win" WM_CLASS | cut -d= -f2)" ' "glimso", "Glimso"'
xdotool windowactivate --sync "$win"
drag_in_image "$win" 150 200 450 200
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Edit · shot.png$'"
box=$(changed_box "$work/original.png" "$work/shot.png")
IFS='x+' read -r bw bh bx by <<<"$box"
check "the arrow changed the file ($box)" test "$bw" -gt 250
check "only around the arrow ($box)" test "$bx" -ge 130 -a $((bx + bw)) -le 470 -a "$by" -ge 180 -a $((by + bh)) -le 220

# Ctrl+Z before saving: the file keeps its pixels.
g edit "$work/undo.png"
win=$(editor_window undo.png)
xdotool windowactivate --sync "$win"
drag_in_image "$win" 100 100 500 300
xdotool key ctrl+z
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Edit · undo.png$'"
expect_eq "undo then save gives back the original pixels" "$(changed_box "$work/original.png" "$work/undo.png")" "0x0+0+0"

finish
