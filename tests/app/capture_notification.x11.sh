# With "Show a notification after each capture" on, a capture is told through the
# session's notification server: its file's name, a thumbnail in the image-data hint (no
# picture file anywhere), and Open, Edit and Show in Folder, which do what they say when
# the user picks them. Off (the default), nothing is sent. The session has no server of
# its own: a small one stands in, recording what it gets and clicking when told.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
out=$test_home/out
mkdir -p "$out" "$test_home/bin"
# The desktop's opener, recording what it is asked to open.
cat >"$test_home/bin/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"$(dirname "$0")/opened"
SH
chmod +x "$test_home/bin/xdg-open"
export PATH="$test_home/bin:$PATH"
opened=$test_home/bin/opened

/usr/bin/python3 "$GLIMSO_TESTS/harness/notification_server.py" "$out/notify.jsonl" "$out/control" \
  actions,body,body-markup >"$out/server.out" 2>&1 &
server=$!
trap 'kill $server $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
check "the notification server is on the bus" wait_until 10 grep -q ready "$out/server.out"

g settings set saveFolder "$test_home/shots"
"$GLIMSO_BIN" &
check "Glimso starts" wait_until 15 sh -c "xdotool search --classname '^glimso$' >/dev/null"

notifications() { [ -f "$out/notify.jsonl" ] && wc -l <"$out/notify.jsonl" || echo 0; }
field() { /usr/bin/python3 -c 'import json,sys; print(eval("e" + sys.argv[2], {"e": json.loads(open(sys.argv[1]).read().splitlines()[-1])}))' "$out/notify.jsonl" "$1"; }

path=$(g capture --region 10,20,400,225)
check "a capture with the setting off is saved" test -f "$path"
sleep 0.5 # what a notification would need to arrive
expect_eq "and sends no notification" "$(notifications)" "0"

g settings set showNotification true
expect_eq "the setting reads back" "$(g settings get showNotification)" "true"
path=$(g capture --region 10,20,400,225)
check "the next capture is saved" test -f "$path"
check "and told" wait_until 10 sh -c "[ \$(wc -l <'$out/notify.jsonl') -ge 1 ]"
expect_eq "by Glimso" "$(field '["app"]')" "Glimso"
expect_eq "that it was saved and copied" "$(field '["summary"]')" "Capture saved and copied"
expect_eq "with the file's name" "$(field '["body"]')" "$(basename "$path")"
expect_eq "a thumbnail 256 wide" "$(field '["image"]["width"]')" "256"
expect_eq "of the capture's proportions" "$(field '["image"]["height"]')" "144"
expect_eq "in RGBA" "$(field '["image"]["channels"]')" "4"
expect_eq "whose bytes are all there" "$(field '["image"]["bytes"] == e["image"]["stride"] * e["image"]["height"]')" "True"
expect_eq "and the actions" "$(field '["actions"][::2]')" "['default', 'open', 'edit', 'show']"
expect_eq "named for the user" "$(field '["actions"][1::2]')" "['Edit', 'Open', 'Edit', 'Show in Folder']"
expect_eq "for the desktop entry" "$(field '["desktop-entry"]')" "glimso"
check "no picture was written for it" sh -c "! find /tmp/Glimso '$test_home' -name 'capture-*.png' 2>/dev/null | grep -q ."

id=$(field '["id"]')
echo "invoke $id open" >"$out/control"
check "Open hands the file to the desktop" wait_until 10 grep -qxF "$path" "$opened"
echo "invoke $id show" >"$out/control"
check "Show in Folder opens its folder" wait_until 10 grep -qxF "$test_home/shots" "$opened"
echo "invoke $id edit" >"$out/control"
check "Edit opens the editor on it" wait_until 10 glimso_window editor
echo "close $id" >"$out/control"
sleep 0.3
echo "invoke $id open" >"$out/control"
sleep 0.5 # the closed notification's action would have arrived
expect_eq "a closed notification's actions do nothing" "$(grep -cxF "$path" "$opened")" "1"
finish
