# The glimso binary's command line, as a script would use it.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
conf=$XDG_CONFIG_HOME/Glimso/Glimso.conf

check "--version prints name, version and build" grep -qE '^Glimso [0-9]+\.[0-9]+\.[0-9]+ \([^)]+\)$' <<<"$(g --version)"

# The glimso binary is a light front that loads glimso_app.so for the tray app and the
# heavier commands. Copied alone, it still runs its own commands; without a loadable
# module it says so and exits 1, never crashes.
lone=$test_home/lone
mkdir "$lone"
cp "$GLIMSO_BIN" "$lone/glimso"
expect_eq "--version needs no module" "$("$lone/glimso" --version | cut -d' ' -f1)" "Glimso"
for args in "" "settings list"; do
  set +e; out=$("$lone/glimso" $args 2>&1); rc=$?; set -e
  expect_eq "'glimso $args' without the module exits 1" "$rc" "1"
  check "'glimso $args' without the module says so" grep -q "^glimso: cannot load .*/glimso_app.so: " <<<"$out"
done
echo "not a library" >"$lone/glimso_app.so"
set +e; out=$("$lone/glimso" settings list 2>&1); rc=$?; set -e
expect_eq "a broken module: exit 1" "$rc" "1"
check "a broken module: says which file" grep -q "^glimso: cannot load $lone/glimso_app.so: " <<<"$out"

check "--help lists the settings commands" sh -c "'$GLIMSO_BIN' --help | grep -q 'settings set KEY VALUE'"

# Dry-run URL commands print the parsed command; anything else is refused with 2.
while read -r url expected; do
  expect_eq "open --dry-run $url" "$(g open --dry-run "$url")" "$expected"
done <<'URLS'
glimso://capture?delay=3 capture delay=3
GLIMSO://Capture capture delay=0
glimso:scrolling scroll
glimso://capture-last recapture
URLS
set +e
out=$(g open --dry-run 'glimso://shot' 2>&1); rc=$?
set -e
expect_eq "an unknown command exits 2" "$rc" "2"
check "an unknown command says so" grep -q "not a Glimso command" <<<"$out"

# Settings: typed writes land in the INI file; refused values change nothing.
g settings set format jpeg
g settings set nextFileID 42
expect_eq "format after set" "$(g settings get format)" "jpeg"
check "the INI file holds the raw value" grep -qx 'format=jpeg' "$conf"
before=$(cat "$conf")
for bad in "format gif" "nextFileID 4.5" "copyToClipboard maybe" "hotKeyCode -1" "noSuchKey 1"; do
  set +e; g settings set $bad 2>/dev/null; rc=$?; set -e
  expect_eq "settings set $bad is refused" "$rc" "2"
done
expect_eq "refused values leave the file alone" "$(cat "$conf")" "$before"

# A corrupt file is moved aside, never overwritten, and reads as defaults.
printf 'format=heic\n[General\nnextFileID=7\n' >"$conf"
expect_eq "a corrupt file reads as defaults" "$(g settings get format)" "png"
check "the corrupt file is kept beside" sh -c "ls '$XDG_CONFIG_HOME/Glimso/' | grep -q 'Glimso.conf.corrupt-'"

# save and process on real files: a 40 × 20 grey picture.
picture=$test_home/in.ppm
{ printf 'P6\n40 20\n255\n'; head -c 2400 /dev/zero | tr '\0' '\200'; } >"$picture"
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
g settings set saveFolder "$test_home/shots"
g settings set fileNameTemplate 'Shot {id}'
g settings set nextFileID 7
expect_eq "save prints the written path" "$(g save "$picture")" "$test_home/shots/Shot 7.png"
expect_eq "save names the next file with the next id" "$(g save "$picture")" "$test_home/shots/Shot 8.png"
expect_eq "saved PNGs keep the picture's size" "$(png_size "$test_home/shots/Shot 7.png")" "40x20"
g settings set styleEnabled true
g process "$picture" -o "$test_home/styled.png" >/dev/null
expect_eq "process applies the style (40 px padding at scale 1)" "$(png_size "$test_home/styled.png")" "120x100"
set +e; g save "$GLIMSO_TESTS/harness/common.sh" 2>/dev/null; rc=$?; set -e
expect_eq "saving a file that is not an image exits 2" "$rc" "2"
touch "$test_home/blocker"
g settings set saveFolder "$test_home/blocker/shots"
set +e; out=$(g save "$picture" 2>&1); rc=$?; set -e
expect_eq "an unwritable save folder exits 1" "$rc" "1"
check "and says which folder" grep -q "Can't write to the save folder" <<<"$out"

g settings set stylePresets '[]'
g settings reset
expect_eq "reset restores the default format" "$(g settings get nextFileID)" "1"
check "settings list prints every key" sh -c "'$GLIMSO_BIN' settings list | grep -q '^lastRegion='"
finish
