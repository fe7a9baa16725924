# `glimso capture` while someone picks in the overlay: the command says at once that it
# waits for the capture on screen, gives up after the usual bound, and a capture whose
# command has gone (given up, or stopped) is dropped: the Esc that ends the pick writes
# no file and leaves the clipboard alone.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
says() { grep -q "$1" "$2" 2>/dev/null; }
dropped() { [ "$(grep -c 'dropped: their command has gone' "$log" 2>/dev/null)" -ge "$1" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
cd "$test_home"
"$GLIMSO_BIN" settings set saveFolder "$test_home/shots"
"$GLIMSO_BIN" 2>/dev/null &
glimso=$!
trap 'kill $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
check "Glimso started" wait_until 15 logged "\[app\] launch Glimso"
printf 'the clipboard before' | xclip -selection clipboard
"$GLIMSO_BIN" open "glimso://capture"
check "the overlay is up" wait_until 15 logged "overlays after"

# Stopped while it waits.
"$GLIMSO_BIN" capture --region 0,0,100,80 -o stopped.png 2>stopped.err &
stopped=$!
check "the command says at once what it waits for" wait_until 5 says "^glimso: waiting for the capture on screen to end$" stopped.err
kill -TERM "$stopped"
check "its capture is dropped" wait_until 10 dropped 1

# Left waiting: it gives up by itself.
"$GLIMSO_BIN" capture --region 0,0,100,80 -o waited.png 2>waited.err &
waited=$!
check "the second command says so too" wait_until 5 says "^glimso: waiting for the capture on screen to end$" waited.err
# The outer bound only keeps a command that never gives up from hanging the test.
check "it gives up" wait_until 60 ended "$waited"
set +e; wait "$waited"; rc=$?; set -e
expect_eq "it exits 1" "$rc" "1"
check "and says why" says "^glimso: gave up after 15 s waiting for the capture on screen to end$" waited.err
check "its capture is dropped" wait_until 10 dropped 2

xdotool mousemove 300 200
xdotool key Escape
check "Esc ends the pick" wait_until 15 logged "pick cancelled"
sleep 1 # a capture taken after the pick would have replaced the clipboard by now
expect_eq "the clipboard is as it was" "$(xclip -o -selection clipboard)" "the clipboard before"
# A dropped capture would be taken right after the pick; the recapture is the next one.
"$GLIMSO_BIN" capture --region 0,0,100,80 -o after.png >/dev/null
check "a capture asked for afterwards is taken" test -s after.png
check "the stopped command's capture was not" test ! -e stopped.png
check "the one that gave up was not" test ! -e waited.png
expect_eq "two scripted captures were dropped" "$(grep -c 'dropped: their command has gone' "$log")" "2"
expect_eq "one scripted capture was done" "$(grep -c '\[capture\] done ' "$log")" "1"
finish
