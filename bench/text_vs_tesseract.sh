#!/usr/bin/env bash
# Text recognition against the `tesseract` command (Debian's tesseract-ocr, its defaults:
# English, automatic page segmentation), on screenshots of real applications in a private
# X session: gtk3-widget-factory and an xterm showing a known text.
#
#   bench/text_vs_tesseract.sh [--build DIR] [--size WxH] [--rounds N]
#
# Prints, per image (the full screen, an 800x600 crop of the widget factory, the xterm):
# - cold: `glimso text IMAGE` (one process: start, engine start, recognition) and
#   `tesseract IMAGE -`, interleaved, median and p90 of N rounds;
# - warm through the resident: `glimso text IMAGE` answered by a running Glimso;
# - warm: Glimso's recognition alone with a started engine (median of 5,
#   glimso_ocr_accuracy --time);
# - accuracy: character error rate of both on the xterm, whose text is known, and on the
#   rendered pages of glimso_ocr_accuracy (several fonts, sizes, light and dark).
default_rounds=5
source "$(dirname "$0")/e2e_session.sh"
has_tool tesseract || { echo "$0: the tesseract command is missing (scripts/install-deps installs it)"; exit 0; }

out=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; stop_glimso; rm -rf "$out"' EXIT
start_glimso "$out"

# The known text: 24 lines of a README-like page.
cat >"$out/known.txt" <<'TEXT'
Glimso is a screenshot tool for the Linux desktop. It lives in the system
tray; on a global shortcut, a tray command, a glimso:// URL or a desktop
action it freezes every screen and highlights the best candidate under the
pointer: a window, a dialog, a popup, an open menu or an element.
Step between nested candidates, drag a snapping rectangle, click, and the
pick is captured cleanly from its window, optionally redacted, framed and
styled, saved as PNG, JPEG or HEIC under a templated name.
It also captures text, scrolling pages, a delayed shot or the last region.
Settings live in ~/.config/Glimso/Glimso.conf as INI keys and values.
Contact: support@example.org, phone +1 (415) 555-0132, build 2024-05-17.
Exit status: 0 on success, 1 when capturing or saving fails, 2 for usage.
TEXT
gtk3-widget-factory >/dev/null 2>&1 &
xterm -geometry 80x14+1000+80 -xrm 'XTerm*cursorColor: white' -e sh -c "cat '$out/known.txt'; sleep 600" &
sleep 3
geometry=$(xdotool search --sync --onlyvisible --class xterm | head -1 | xargs xdotool getwindowgeometry --shell)
eval "$geometry" # X Y WIDTH HEIGHT of the xterm's client window
"$glimso" capture --screen 0 -o "$out/screen.png" >/dev/null
"$glimso" capture --region 0,340,800,600 -o "$out/ui800.png" >/dev/null
"$glimso" capture --region "$X,$Y,$WIDTH,$HEIGHT" -o "$out/xterm.png" >/dev/null
stop_glimso; glimso_pid= # the cold runs start no resident

png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
elapsed_ms() { local s=$(date +%s%N); "$@" >/dev/null 2>&1; echo $(( ($(date +%s%N) - s) / 1000000 )); }

# `glimso text` and `tesseract` on each image, interleaved, rounds times: medians and p90.
compare_rounds() {
  printf '%-10s %-10s %22s %22s %8s\n' image size "glimso text ms (p90)" "tesseract ms (p90)" ratio
  for name in screen ui800 xterm; do
    image=$out/$name.png
    : >"$out/g.times"; : >"$out/t.times"
    for ((i = 0; i < rounds; i++)); do
      elapsed_ms "$glimso" text "$image" >>"$out/g.times"
      elapsed_ms tesseract "$image" - >>"$out/t.times"
    done
    read -r gm gp < <(stats <"$out/g.times")
    read -r tm tp < <(stats <"$out/t.times")
    printf '%-10s %-10s %14s (%5s) %14s (%5s) %8s\n' "$name" "$(png_size "$image")" "$gm" "$gp" "$tm" "$tp" \
      "$(awk -v g="$gm" -v t="$tm" 'BEGIN { printf "%.2f", g / t }')"
  done
}

compare_rounds

echo
echo "warm through the resident (glimso text with a Glimso running, its engines started):"
start_glimso "$out"
for name in screen ui800 xterm; do "$glimso" text "$out/$name.png" >/dev/null 2>&1; done # engines up
compare_rounds
stop_glimso; glimso_pid=

echo
echo "warm (a started engine, recognition alone):"
"$build/bench/glimso_ocr_accuracy" --time "$out/screen.png" "$out/ui800.png" "$out/xterm.png" 2>/dev/null |
  sed "s|$out/||"

cer() { # cer TRUTH_FILE TEXT_FILE: edit distance over the truth's length, whitespace runs as one space
  python3 - "$1" "$2" <<'PY'
import re, sys
norm = lambda s: re.sub(r"\s+", " ", s).strip()
a, b = norm(open(sys.argv[1]).read()), norm(open(sys.argv[2]).read())
row = list(range(len(b) + 1))
for i in range(1, len(a) + 1):
    prev, row[0] = row[0], i
    for j in range(1, len(b) + 1):
        cur = row[j]
        row[j] = min(row[j] + 1, row[j - 1] + 1, prev + (a[i - 1] != b[j - 1]))
        prev = cur
print("%.4f" % (row[len(b)] / len(a)))
PY
}
"$glimso" text "$out/xterm.png" >"$out/xterm.glimso.txt" 2>/dev/null
tesseract "$out/xterm.png" - >"$out/xterm.tesseract.txt" 2>/dev/null
echo
echo "accuracy (character error rate, lower is better):"
echo "  xterm with known text: glimso $(cer "$out/known.txt" "$out/xterm.glimso.txt"), tesseract $(cer "$out/known.txt" "$out/xterm.tesseract.txt")"
echo "  rendered pages:"
"$build/bench/glimso_ocr_accuracy" --peer 2>/dev/null | sed 's/^/    /'
