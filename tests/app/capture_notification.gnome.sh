# With "Show a notification after each capture" on, GNOME Shell's own notification server
# takes the notification of a capture: its texts, the thumbnail in the image-data hint
# and the actions GNOME offers buttons for; Glimso logs no refusal.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }

folder=$test_home/shots
mkdir -p "$folder"
g settings set saveFolder "$folder" >/dev/null
g settings set playSound false >/dev/null
g settings set showNotification true >/dev/null
out=$test_home/out
mkdir -p "$out"

owner() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetNameOwner string:org.freedesktop.Notifications >/dev/null 2>&1; }
check "GNOME Shell serves the notifications" wait_until 20 owner
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$out/notify.txt" 2>/dev/null &
monitor=$!
glimso=
trap 'kill $glimso $monitor 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"
path=$(g capture --region 100,40,400,300)
check "the capture is saved" test -f "$path"
notified() { grep -q -- "$1" "$out/notify.txt" 2>/dev/null; }
# "and copied" as well where the clipboard took it.
check "GNOME Shell is told" wait_until 20 notified 'string "Capture saved'
check "with the file's name" notified "string \"$(basename "$path")\""
check "the thumbnail in the image-data hint" notified 'string "image-data"'
check "256 pixels wide" sh -c "grep -A3 'string \"image-data\"' '$out/notify.txt' | grep -q 'int32 256'"
check "with the actions GNOME lists" notified 'string "Show in Folder"'
sleep 1 # an answer to the notification would be logged by now
check "and it takes it" sh -c "! grep -q 'notification refused\|no notification server' '$log'"
g quit >/dev/null 2>&1 || true
wait_until 20 sh -c "! kill -0 $glimso 2>/dev/null" || true
finish
