# Step recording, the deck and the history from the command line: the running Glimso
# records, scripted captures become steps, the export is a deck of one slide per step,
# and saved captures fill the history up to 20.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
zip_names() { python3 -c "import sys, zipfile; print('\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))" "$1"; }

folder=$test_home/shots
g settings set saveFolder "$folder"
g settings set keepHistory true
glimso=
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

expect_eq "without a Glimso nothing is recorded" "$(g steps status)" "not recording"
set +e; err=$(g steps stop 2>&1 >/dev/null); rc=$?; set -e
expect_eq "stopping nothing exits 1" "$rc" "1"
set +e; g steps stop --now >/dev/null 2>&1; rc=$?; set -e
expect_eq "an unknown option exits 2" "$rc" "2"
expect_eq "status and stop start no Glimso" "$(instance_pids)" ""

steps=$(g steps start)
glimso=$(instance_pids)
check "steps start starts Glimso and makes the folder ($steps)" test -d "$steps"
case "$steps" in "$folder/Glimso Steps "*) passes=$((passes + 1)) ;; *) echo "FAIL: steps folder $steps" >&2; failures=$((failures + 1)) ;; esac
for i in 1 2 3; do
  expect_eq "capture $i is step $i" "$(g capture --region 0,0,$((100 * i)),80)" "$steps/Step 0$i.png"
done
expect_eq "status counts the steps" "$(g steps status)" "recording 3 steps in $steps"
deck=$(g steps stop --export)
name=$(basename "$steps")
expect_eq "the deck lies in the steps folder, named after it" "$deck" "$steps/$name.pptx"
expect_eq "the deck has three slides" "$(zip_names "$deck" | grep -c '^ppt/slides/slide[0-9]*\.xml$')" "3"
expect_eq "and three pictures" "$(zip_names "$deck" | grep -c '^ppt/media/image[0-9]*\.png$')" "3"
expect_eq "its first entry is the content-type map" "$(zip_names "$deck" | head -1)" "[Content_Types].xml"
expect_eq "steps went nowhere else" "$(ls -A "$folder")" "$name"
expect_eq "nor into the history" "$(g history)" ""
expect_eq "recording has ended" "$(g steps status)" "not recording"

# Saved captures go into the history, newest first, 20 at most.
for i in $(seq 21); do g capture --region 0,0,20,$((10 + i)) >/dev/null; done
history=$(g history)
expect_eq "21 captures keep 20" "$(wc -l <<<"$history")" "20"
newest=$(head -1 <<<"$history" | cut -f2)
expect_eq "the newest comes first" "$(python3 -c "import struct,sys; print(struct.unpack('>I', open(sys.argv[1],'rb').read(24)[20:24])[0])" "$newest")" "31"
expect_eq "--json lists the same files" \
  "$(g history --json | python3 -c "import json,sys; print('\n'.join(e['path'] for e in json.load(sys.stdin)))")" \
  "$(cut -f2 <<<"$history")"

# A deck from any PNG files; a file that is not one writes nothing.
out=$test_home/out
mkdir -p "$out"
head -c 100 /dev/urandom >"$out/noise.png"
set +e; err=$(g deck "$steps/Step 01.png" "$out/noise.png" -o "$out/d.pptx" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "a file that is not a PNG exits 1" "$rc" "1"
check "and says which ($err)" grep -q "noise.png" <<<"$err"
expect_eq "leaving nothing behind" "$(ls -A "$out")" "noise.png"
expect_eq "two PNGs make a deck" "$(g deck "$steps/Step 01.png" "$steps/Step 02.png" -o "$out/d.pptx" --title "A & B")" "$out/d.pptx"
expect_eq "of two slides" "$(zip_names "$out/d.pptx" | grep -c '^ppt/slides/slide[0-9]*\.xml$')" "2"
check "titled as asked" bash -c "python3 -c \"import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('docProps/core.xml').decode())\" '$out/d.pptx' | grep -q '<dc:title>A &amp; B</dc:title>'"

expect_eq "one Glimso did all of it" "$(instance_pids)" "$glimso"
finish
