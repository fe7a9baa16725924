# `glimso stitch`: frames of a page cut at known rows are matched and joined; bad input is
# refused with a message and the documented exit status.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
cd "$test_home"

# A page of 240 x 1400 pixels whose rows all differ, cut into frames (PPM, which Glimso
# reads): frame tops and heights given as TOP:HEIGHT, widths as W.
python3 - <<'PY'
import random
random.seed(14)
W, H = 240, 1400
rows = [bytes(random.randrange(256) for _ in range(W // 8 * 3)) for _ in range(H)]
def row(r, w):
    out = bytearray()
    for b in range(w // 8):
        out += rows[r][b * 3:b * 3 + 3] * 8
    return bytes(out)
def frame(name, top, height, width=W):
    with open(name, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height))
        for r in range(top, top + height):
            f.write(row(r, width))
frame("f0.ppm", 0, 500)
frame("f1.ppm", 0 + 320, 500)
frame("f2.ppm", 320 + 320, 500)
frame("end.ppm", 640 + 260, 500)
frame("narrow.ppm", 320, 500, 200)
frame("short.ppm", 320, 300)
frame("elsewhere.ppm", 900, 500)
frame("page.ppm", 0, 1400)
open("broken.png", "wb").write(b"\x89PNG\r\n\x1a\nnot really")
PY
# Lines that differ only in a counter (a terminal's numbered lines): the row signatures
# alone take the frames for the same; the pixels tell them apart.
python3 - <<'PY'
W, H, L = 400, 1200, 16
def line_row(n, y):
    row = bytearray(b"\xff" * (W * 3))
    if not (L // 4 <= y % L < L - L // 4):
        return bytes(row)
    for x in range(232, W - 8):
        if (x // 3) % 3 != 0:
            row[x * 3:x * 3 + 3] = b"\x3c\x3c\x3c"
    for d, digit in enumerate((n // 100 % 10, n // 10 % 10, n % 10)):
        x = 8 + d * 72 + digit * 7
        row[x * 3:x * 3 + 3] = b"\x80\x80\x80"
    return bytes(row)
rows = [line_row(y // L, y) for y in range(H)]
def frame(name, top, height=400):
    with open(name, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (W, height))
        f.writelines(rows[top:top + height])
frame("c0.ppm", 0)
frame("c1.ppm", 160)
frame("c2.ppm", 320)
PY
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }

expect_eq "offsets of three frames" "$(g stitch f0.ppm f1.ppm f2.ppm end.ppm -o out.png)" $'320\n320\n260'
expect_eq "the joined image is as high as the page they were cut from" "$(size out.png)" "240x1400"
g stitch page.ppm -o page.png >/dev/null
check "the join equals the page" cmp -s <(g stitch f0.ppm f1.ppm f2.ppm end.ppm -o again.png >/dev/null; cat again.png) page.png
expect_eq "--expected prefers nothing wrong on distinct rows" "$(g stitch f0.ppm f1.ppm --expected 300 -o e.png)" "320"
expect_eq "a single frame is copied" "$(g stitch f0.ppm -o one.png; size one.png)" "240x500"

# A later frame that does not match ends the join there, with a warning.
set +e; out=$(g stitch f0.ppm f1.ppm elsewhere.ppm -o part.png 2>err.txt); rc=$?; set -e
expect_eq "a later mismatch still succeeds" "$rc" "0"
expect_eq "a later mismatch: the offsets before it" "$out" "320"
check "a later mismatch is reported" grep -q "elsewhere.ppm does not match" err.txt
expect_eq "a later mismatch: the frames before it are joined" "$(size part.png)" "240x820"
set +e; out=$(g stitch f0.ppm f1.ppm f1.ppm -o same.png 2>err.txt); rc=$?; set -e
expect_eq "a frame like the one before ends the join" "$rc:$out:$(size same.png)" "0:320:240x820"

expect_eq "counter lines: the offsets" "$(g stitch c0.ppm c1.ppm c2.ppm -o counter.png)" $'160\n160'
expect_eq "counter lines: the joined image" "$(size counter.png)" "400x720"

while IFS='|' read -r what rc_expected message args; do
  set +e; out=$(eval "g stitch $args" 2>&1); rc=$?; set -e
  expect_eq "$what: exit status" "$rc" "$rc_expected"
  check "$what: says why" grep -qF -- "$message" <<<"$out"
done <<'CASES'
first pair without a match|1|did not match|f0.ppm elsewhere.ppm -o x.png
first pair of different heights|1|did not match|f0.ppm short.ppm -o x.png
frames of different widths|2|frames must be of one width|f0.ppm narrow.ppm -o x.png
an unreadable frame|2|not an image: broken.png|f0.ppm broken.png -o x.png
a missing frame|2|not an image: missing.png|missing.png -o x.png
an empty file|2|not an image|/dev/null -o x.png
no output|2|stitch takes FRAME... -o OUT|f0.ppm f1.ppm
no frames|2|stitch takes FRAME... -o OUT|-o x.png
an output of unknown format|2|must end in .png|f0.ppm -o x.gif
a negative --expected|2|--expected takes|f0.ppm f1.ppm --expected -3 -o x.png
a word for --expected|2|--expected takes|f0.ppm f1.ppm --expected many -o x.png
CASES
check "nothing is written on failure" test ! -e x.png
check "--help lists stitch" sh -c "'$GLIMSO_BIN' --help | grep -q '^  stitch FRAME... -o OUT'"
finish
