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
check "--help lists process" sh -c "'$GLIMSO_BIN' --help | grep -q '^  process IN -o OUT'"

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
for bad in "format gif" "nextFileID 4.5" "copyToClipboard maybe" "hotKeyCode -1" "noSuchKey 1" \
           "lossyQuality -1" "lossyQuality 1e308" "fileIDDigits 9223372036854775807" "maxWidth -1"; do
  set +e; g settings set $bad 2>/dev/null; rc=$?; set -e
  expect_eq "settings set $bad is refused" "$rc" "2"
done
set +e; g settings set fileNameTemplate $'Shot\n{id}' 2>/dev/null; rc=$?; set -e
expect_eq "a template with a line feed is refused" "$rc" "2"
set +e; out=$(g settings set saveFolder '' 2>&1); rc=$?; set -e
expect_eq "an empty save folder is refused" "$rc" "2"
expect_eq "refused values leave the file alone" "$(cat "$conf")" "$before"
set +e; out=$(g settings set lossyQuality 7 2>&1); set -e
expect_eq "a refusal says the range" "$out" "glimso: lossyQuality takes a number from 0.1 to 1; nothing was changed"

# Folders: the default follows HOME and the XDG download folder; a relative folder is
# taken in the home folder, not in the current one.
expect_eq "the default save folder is in HOME" "$(g settings get saveFolder)" "$HOME/Downloads"
expect_eq "XDG_DOWNLOAD_DIR comes first" "$(XDG_DOWNLOAD_DIR=/srv/dl g settings get saveFolder)" "/srv/dl"
(cd "$test_home" && g settings set saveFolder Shots/new)
expect_eq "a relative save folder is taken in HOME" "$(g settings get saveFolder)" "$HOME/Shots/new"
g settings set saveFolder '~/Pictures'
expect_eq "~/ is the home folder" "$(g settings get saveFolder)" "$HOME/Pictures"

# A value of a type Glimso does not know reads as absent, without noise on stderr.
cp "$conf" "$test_home/conf.saved"
printf 'odd=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x4QFoo\\0)\n' >>"$conf"
expect_eq "an unknown value type says nothing on stderr" "$(g settings get format 2>&1)" "jpeg"
g settings set playSound false
check "and its file is copied before it is rewritten" sh -c "grep -q QFoo '$conf'.backup-*"
rm -f "$conf".backup-*
cp "$test_home/conf.saved" "$conf"

# A corrupt file is moved aside, never overwritten, and reads as defaults.
printf 'format=heic\n[General\nnextFileID=7\n' >"$conf"
expect_eq "a corrupt file reads as defaults" "$(g settings get format)" "png"
check "the corrupt file is kept beside" sh -c "ls '$XDG_CONFIG_HOME/Glimso/' | grep -q 'Glimso.conf.corrupt-'"

# A settings file in a dotfile manager's folder: the link stays, its target is written.
mkdir "$test_home/dotfiles"
printf '[General]\nformat=jpeg\n' >"$test_home/dotfiles/glimso.conf"
ln -s "$test_home/dotfiles/glimso.conf" "$conf"
g settings set nextFileID 43
check "writing keeps the link" test -L "$conf"
check "and writes its target" grep -qx 'nextFileID=43' "$test_home/dotfiles/glimso.conf"
rm "$conf"

# Writes that cannot happen exit 1 and say why; nothing is written over.
expect_fail() { # expect_fail DESCRIPTION EXPECTED-MESSAGE-START COMMAND...
  local what=$1 message=$2 out rc; shift 2
  set +e; out=$("$@" 2>&1); rc=$?; set -e
  expect_eq "$what exits 1" "$rc" "1"
  check "$what says why: $out" grep -q "^glimso: $message" <<<"$out"
}
alt=$test_home/alt
mkdir -p "$alt/Glimso/Glimso.conf"
expect_fail "set over a folder in the file's place" "cannot write the settings file $alt/Glimso/Glimso.conf: " \
  env XDG_CONFIG_HOME="$alt" "$GLIMSO_BIN" settings set format png
expect_fail "list with a folder in the file's place" "cannot read the settings file $alt/Glimso/Glimso.conf: " \
  env XDG_CONFIG_HOME="$alt" "$GLIMSO_BIN" settings list
rm -r "$alt"; mkdir "$alt"; touch "$alt/Glimso"
expect_fail "set below a file where the folder should be" "cannot write the settings file $alt/Glimso/Glimso.conf: Not a directory" \
  env XDG_CONFIG_HOME="$alt" "$GLIMSO_BIN" settings reset
# File modes bind only other users than root: run those cases as nobody.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  nobody=$test_home/nobody
  mkdir -p "$nobody/config/Glimso"
  printf '[General]\nformat=jpeg\n' >"$nobody/config/Glimso/Glimso.conf"
  # A copy of the binary and its module that nobody can reach, wherever the build lies.
  mkdir "$nobody/bin"
  cp "$GLIMSO_BIN" "$(dirname "$GLIMSO_BIN")/glimso_app.so" "$nobody/bin/"
  chmod 755 "$test_home"
  chown -R 65534:65534 "$nobody"
  as_nobody() {
    setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME="$nobody" \
      XDG_CONFIG_HOME="$nobody/config" XDG_DATA_HOME="$nobody/data" XDG_CACHE_HOME="$nobody/cache" "$nobody/bin/glimso" "$@"
  }
  nconf=$nobody/config/Glimso/Glimso.conf
  chmod 000 "$nconf"
  expect_fail "list of an unreadable file" "cannot read the settings file $nconf: Permission denied" as_nobody settings list
  expect_fail "set over an unreadable file" "cannot write the settings file $nconf: it could not be read" \
    as_nobody settings set format png
  chmod 444 "$nconf"
  expect_fail "set into a read-only file" "cannot write the settings file $nconf: " as_nobody settings set format png
  expect_eq "an unreadable or read-only file is left as it was" "$(cat "$nconf")" $'[General]\nformat=jpeg'
  chmod 644 "$nconf"; chmod 555 "$nobody/config/Glimso"
  expect_fail "set in a read-only folder" "cannot write the settings file $nconf: " as_nobody settings set format png
  chmod 755 "$nobody/config/Glimso"
  as_nobody settings set format png
  expect_eq "and writes once the folder is writable" "$(as_nobody settings get format)" "png"
else
  echo "skipped: the file-mode cases need root to become an unprivileged user"
fi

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
