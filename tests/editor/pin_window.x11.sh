# `glimso pin FILE` shows the image in a borderless window that openbox keeps above the
# others, at one image pixel per screen pixel; Esc and a double click close a pin, and two
# pins live side by side.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }

g settings set saveFolder "$test_home/shots"
# Red and blue halves, and one green pixel that any scaling would smear or lose.
image=$test_home/pinned.png
/usr/bin/python3 - "$image" <<'PY'
import struct, sys, zlib
w, h = 100, 60
def color(x, y):
    if (x, y) == (10, 10): return b"\x00\xff\x00"
    return b"\xff\x00\x00" if x < 50 else b"\x00\x00\xff"
raw = b"".join(b"\0" + b"".join(color(x, y) for x in range(w)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

xterm -geometry 80x24+0+0 &
term=$!
trap 'kill $term $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
terminal=$(xdotool search --sync --pid $term | head -1)
xdotool mousemove 400 300

# The screen's pixel at $1,$2 as #RRGGBB.
pixel() {
  xwd -root -silent | /usr/bin/python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
f = struct.unpack(">25I", data[:100])
header, order, bpp, line, ncolors = f[0], f[7], f[11], f[12], f[19]
x, y = int(sys.argv[1]), int(sys.argv[2])
at = header + ncolors * 12 + y * line + x * bpp // 8
v = int.from_bytes(data[at:at + bpp // 8], "little" if order == 0 else "big")
print("#%02X%02X%02X" % ((v >> 16) & 255, (v >> 8) & 255, v & 255))
' "$1" "$2"
}
pins() { glimso_windows pin | wc -l; }
two_pins() { [ "$(pins)" = 2 ]; }

check "pin exits 0" g pin "$image"
check "the pin appears" wait_until 10 glimso_window pin
pin=$(glimso_window pin)
eval "$(xdotool getwindowgeometry --shell "$pin")"
expect_eq "it is as wide as the image" "$WIDTH" 100
expect_eq "it is as high as the image" "$HEIGHT" 60
check "its role is pin" sh -c "xprop -id $pin WM_WINDOW_ROLE | grep -q '\"pin\"'"
check "it has Glimso's class" sh -c "xprop -id $pin WM_CLASS | grep -q '\"glimso\", \"Glimso\"'"
check "it asks to stay above" sh -c "xprop -id $pin _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
check "openbox gives it no frame" sh -c "xprop -id $pin _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0'"

# The terminal, moved onto it and activated, stays below it.
xdotool windowmove --sync "$terminal" $((X - 20)) $((Y - 20))
xdotool windowactivate --sync "$terminal"
sleep 0.3
expect_eq "the green pixel is at 10,10" "$(pixel $((X + 10)) $((Y + 10)))" "#00FF00"
expect_eq "its neighbour is red" "$(pixel $((X + 11)) $((Y + 10)))" "#FF0000"
expect_eq "the left half is red" "$(pixel $((X + 49)) $((Y + 59)))" "#FF0000"
expect_eq "the right half is blue" "$(pixel $((X + 50)) $((Y + 0)))" "#0000FF"
expect_eq "the last pixel is blue" "$(pixel $((X + 99)) $((Y + 59)))" "#0000FF"

# A second pin of the same file: two windows.
xdotool mousemove 700 500
check "a second pin exits 0" g pin "$image"
check "two pins show" wait_until 10 two_pins
second=$(glimso_windows pin | grep -vx "$pin" | head -1)

# Esc closes the one that has the keys; the other stays.
xdotool windowactivate --sync "$pin"
check "the first pin has the focus" wait_until 5 sh -c "[ \"\$(xdotool getwindowfocus)\" = $pin ]"
xdotool key Escape
check "Esc closes the first pin" wait_until 5 sh -c "! xwininfo -id $pin 2>/dev/null | grep -q IsViewable"
expect_eq "the second pin stays" "$(glimso_windows pin)" "$second"

# A drag moves it.
eval "$(xdotool getwindowgeometry --shell "$second")"
x0=$X y0=$Y
xdotool mousemove $((X + 30)) $((Y + 30)) mousedown 1 sleep 0.1 mousemove $((X + 40)) $((Y + 35)) sleep 0.1 \
  mousemove $((X + 90)) $((Y + 70)) sleep 0.2 mouseup 1
# The window manager takes over once the pointer has gone the drag distance (10 points
# at most here), and moves the pin as far as the pointer goes from there.
moved() {
  eval "$(xdotool getwindowgeometry --shell "$second")"
  [ "$X" -ge $((x0 + 50)) ] && [ "$X" -le $((x0 + 60)) ] && [ "$Y" -ge $((y0 + 30)) ] && [ "$Y" -le $((y0 + 40)) ]
}
check "a drag moves the pin with the pointer" wait_until 5 moved

# A double click closes the second.
eval "$(xdotool getwindowgeometry --shell "$second")"
xdotool mousemove $((X + 30)) $((Y + 30)) sleep 0.2 click --repeat 2 --delay 80 1
check "a double click closes the second pin" wait_until 5 sh -c "! xwininfo -id $second 2>/dev/null | grep -q IsViewable"
expect_eq "no pin is left" "$(pins)" 0
finish
