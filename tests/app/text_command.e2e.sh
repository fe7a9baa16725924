# `glimso text` and `glimso sensitive` as a script uses them: real Tesseract on a rendered
# sample (tests/app/data/text_sample.png: a paragraph of three lines with an e-mail address
# and a phone number, then a paragraph of two lines; made with QPainter, Liberation Sans at 18 pixels).
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
sample=$GLIMSO_TESTS/app/data/text_sample.png
all=$'Glimso reads the text of a capture.\nWrite to maria.lopez@example.org or\ncall +1 (415) 555-0132 today.\nThe second paragraph starts here\nand ends on this line.'

expect_eq "text prints every line in reading order" "$(g text "$sample")" "$all"
expect_eq "--at a point prints its paragraph" "$(g text "$sample" --at 50,215)" \
  $'The second paragraph starts here\nand ends on this line.'
expect_eq "--at the first paragraph" "$(g text --at 100,70 "$sample")" \
  $'Glimso reads the text of a capture.\nWrite to maria.lopez@example.org or\ncall +1 (415) 555-0132 today.'
expect_eq "--at a point on no line prints everything" "$(g text "$sample" --at 600,10)" "$all"

json=$(g text "$sample" --json)
expect_eq "--json: five lines with rectangles" "$(python3 -c '
import json, sys
d = json.loads(sys.stdin.read())
ok = all(set(l) == {"text", "x", "y", "width", "height"} and l["width"] > 0 for l in d["lines"])
first = min(d["lines"], key=lambda l: l["y"])
print(len(d["lines"]), ok, first["text"], 25 <= first["x"] <= 35, 30 <= first["y"] <= 40)' <<<"$json")" \
  "5 True Glimso reads the text of a capture. True True"

# Bad input: exit 2 for what is no image, 1 when the recognizer cannot run.
echo "not a picture" >"$test_home/notes.png"
set +e; out=$(g text "$test_home/notes.png" 2>&1); rc=$?; set -e
expect_eq "a file that is no image: exit 2" "$rc" "2"
check "a file that is no image: says so" grep -q "^glimso: not an image: " <<<"$out"
set +e; out=$(g text "$test_home/missing.png" 2>&1); rc=$?; set -e
expect_eq "a missing file: exit 2" "$rc" "2"
set +e; out=$(g text 2>&1); rc=$?; set -e
expect_eq "no file: exit 2" "$rc" "2"
# The languages: the setting's, "auto" by default (the user's language where its data is
# installed, and English), as the missing data they would need shows.
expect_eq "textLanguages is auto by default" "$(g settings get textLanguages)" "auto"
set +e; out=$(LC_ALL=C LANGUAGE= TESSDATA_PREFIX=$test_home/no-tessdata g text "$sample" 2>&1); rc=$?; set -e
expect_eq "no recognizer data: exit 1" "$rc" "1"
check "auto in an English session reads English alone (and needs its data)" \
  grep -q "install the Debian package tesseract-ocr-eng)" <<<"$out"
expect_eq "no recognizer data: one line, nothing from Tesseract itself" "$(wc -l <<<"$out")" "1"
g settings set textLanguages eng+tur
set +e; out=$(LC_ALL=C LANGUAGE= TESSDATA_PREFIX=$test_home/no-tessdata g text "$sample" 2>&1); set -e
check "a list of the user's is read as it is" \
  grep -q "install the Debian packages tesseract-ocr-eng and tesseract-ocr-tur" <<<"$out"
g settings set textLanguages auto
set +e; g settings set textLanguages "eng;rm" 2>/dev/null; rc=$?; set -e
expect_eq "a value that is no list of languages is refused" "$rc" "2"

# glimso sensitive: one JSON array per input line, UTF-16 offsets.
expect_eq "sensitive finds phone and e-mail in order" \
  "$(printf 'call +1 (415) 555-0132 or bob@example.com\nplain words\n' | g sensitive)" \
  $'[{"kind":"phone","location":5,"length":17},{"kind":"email","location":26,"length":15}]\n[]'
expect_eq "sensitive counts UTF-16 units" "$(printf '\xf0\x9f\x98\x80 AKIAIOSFODNN7EXAMPLE\n' | g sensitive)" \
  '[{"kind":"apiKey","location":3,"length":20}]'
expect_eq "sensitive on empty input prints nothing" "$(g sensitive </dev/null)" ""
set +e; g sensitive --all </dev/null 2>/dev/null; rc=$?; set -e
expect_eq "sensitive refuses arguments" "$rc" "2"
# With a Glimso running, the command hands the image to it (whose engines are started) and
# prints what it printed: the same text, the same exits, a relative path read from here,
# and the command itself never loads the module with the recognizer.
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
env --default-signal=INT,HUP,TERM "$GLIMSO_BIN" >"$test_home/resident.log" 2>&1 &
resident=$!
trap 'kill $resident 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$test_home"' EXIT
check "the resident listens" wait_until 15 test -S "$XDG_RUNTIME_DIR/glimso/instance"
expect_eq "through the resident: every line" "$(g text "$sample")" "$all"
expect_eq "through the resident: --at" "$(g text --at 100,70 "$sample")" \
  $'Glimso reads the text of a capture.\nWrite to maria.lopez@example.org or\ncall +1 (415) 555-0132 today.'
expect_eq "through the resident: a relative path" "$(cd "$(dirname "$sample")" && g text text_sample.png --at 50,215)" \
  $'The second paragraph starts here\nand ends on this line.'
set +e; out=$(g text "$test_home/notes.png" 2>&1); rc=$?; set -e
expect_eq "through the resident: no image, exit 2" "$rc" "2"
check "through the resident: says so" grep -q "^glimso: not an image: " <<<"$out"
# (The leak checker of a sanitizer build cannot run under ptrace.)
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -e trace=openat -o "$test_home/trace" "$GLIMSO_BIN" text "$sample" >"$test_home/traced.txt"
expect_eq "the traced command printed the text" "$(cat "$test_home/traced.txt")" "$all"
check "and never opened the module" sh -c "! grep -q 'glimso_app.so' '$test_home/trace'"
kill $resident; wait $resident 2>/dev/null || true

check "--help lists text and sensitive" sh -c "'$GLIMSO_BIN' --help | grep -q '^  text IMAGE' && '$GLIMSO_BIN' --help | grep -q '^  sensitive'"
finish
