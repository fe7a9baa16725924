# With the language set to Turkish, a Glimso started on an English system shows its windows
# in Turkish: the editor that `glimso edit` opens is titled "Düzenle · FILE", and the
# settings window is titled "Glimso Ayarları". A file named by the default template takes
# the Turkish one, also when a command names it.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }

glimso=
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
work=$test_home/work
mkdir -p "$work"
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
w, h = 300, 200
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
rows = b''.join(b'\0' + bytes([200, 200, 200]) * w for _ in range(h))
open(sys.argv[1], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
PY

g settings set language turkish
expect_eq "the default file-name template is Turkish" "$(g settings get fileNameTemplate)" "Glimso {date} saat {time}"
saved=$(g save "$work/shot.png")
check "a saved file is named by it" sh -c "basename '$saved' | grep -Eq '^Glimso [0-9]{4}-[0-9]{2}-[0-9]{2} saat [0-9]{2}\.[0-9]{2}\.[0-9]{2}\.png$'"
g settings set fileNameTemplate 'Shot {id}'
expect_eq "a template of the user's own stays" "$(g settings get fileNameTemplate)" "Shot {id}"

expect_eq "edit starts Glimso and opens the editor" "$(g edit "$work/shot.png"; echo $?)" "0"
glimso=$(instance_pids)
check "the editor's title is Turkish" wait_until 20 xdotool search --onlyvisible --name '^Düzenle · shot\.png$'
if ! xdotool search --onlyvisible --name '^Düzenle · shot\.png$' >/dev/null; then
  echo "windows now:" >&2
  xdotool search --onlyvisible --name . getwindowname %@ >&2 || true
fi

g settings open output
check "the settings window's title is Turkish" wait_until 20 xdotool search --onlyvisible --name '^Glimso Ayarları$'
finish
