# A glimso:// URL opened from the command line reaches the running Glimso, which freezes
# the screen and shows its overlay; Esc cancels and saves nothing; a click saves; the
# recapture repeats the last region; two commands in a row make one session; a second
# Glimso refuses to start.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count() { grep -c -- "$1" "$log" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
files() { ls -A "$folder" | wc -l; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
visible_overlays() { { xdotool search --onlyvisible --class glimso 2>/dev/null || true; } | wc -l; }
overlays_at_least() { [ "$(visible_overlays)" -ge "$1" ]; }

folder=$(mktemp -d)
"$GLIMSO_BIN" settings set saveFolder "$folder"
xterm -geometry 80x24+200+150 &
term=$!
"$GLIMSO_BIN" 2>/dev/null &
glimso=$!
trap 'kill $glimso $term 2>/dev/null; wait 2>/dev/null' EXIT
check "Glimso started" wait_until 15 logged "\[app\] launch Glimso"

check "open hands the URL to the running Glimso" "$GLIMSO_BIN" open "glimso://capture"
check "the screen is frozen and the overlay shown" wait_until 15 logged "overlays after"
check "the overlay window is mapped" sh -c "xdotool search --class glimso | grep -q ."
xdotool mousemove 300 200
xdotool key Escape
check "Esc cancels the pick" wait_until 15 logged "pick cancelled"
expect_eq "Esc leaves no file" "$(files)" "0"

# A click on the window under the pointer saves it: one PNG of the window's size, and the
# last region stored.
xdotool mousemove 400 300
check "a second capture command is accepted" "$GLIMSO_BIN" open "glimso://capture"
check "the overlay is shown again" wait_until 15 sh -c "grep -c 'overlays after' '$log' | grep -qx 2"
sleep 0.3
xdotool click 1
check "the pick is saved" wait_until 15 logged "\[capture\] done "
expect_eq "one PNG file" "$(ls "$folder" | grep -c '\.png$')" "1"
png=$(ls "$folder"/*.png | head -1)
size=$(png_size "$png")
check "the file has the size of a window, not the screen ($size)" test "$size" != "1920x1080"
check "the last region is stored" sh -c "'$GLIMSO_BIN' settings get lastRegion | grep -q rect"

# The recapture saves the last region again, without an overlay, and leaves it stored as
# it was.
region=$("$GLIMSO_BIN" settings get lastRegion)
check "the recapture command is accepted" "$GLIMSO_BIN" open "glimso://recapture"
check "the recapture is saved" wait_until 15 more_than "\[capture\] done " 1
expect_eq "two PNG files" "$(ls "$folder" | grep -c '\.png$')" "2"
second=$(ls -t "$folder"/*.png | grep -vxF "$png" | head -1)
expect_eq "the recapture has the size of the first capture" "$(png_size "$second")" "$size"
expect_eq "the last region is unchanged" "$("$GLIMSO_BIN" settings get lastRegion)" "$region"

# Two capture commands in a row start one session: one overlay on the one screen, gone
# after one Esc, and no second overlay once the first is cancelled.
requested=$(count "\[capture\] capture requested")
shown=$(count "overlays after")
cancelled=$(count "pick cancelled")
saved=$(files)
baseline=$(visible_overlays) # Glimso's tray icon is a visible window of its class too
"$GLIMSO_BIN" open "glimso://capture" & first=$!
"$GLIMSO_BIN" open "glimso://capture"
wait $first
check "both commands reach Glimso" wait_until 15 more_than "\[capture\] capture requested" $((requested + 1))
check "the overlay is shown" wait_until 15 more_than "overlays after" "$shown"
wait_until 5 overlays_at_least $((baseline + 1)) || true
sleep 0.3 # time for a second overlay to appear, were there one
expect_eq "one overlay window on the one screen" "$(visible_overlays)" "$((baseline + 1))"
xdotool mousemove 300 200
xdotool key Escape
check "one Esc cancels the pick" wait_until 15 more_than "pick cancelled" "$cancelled"
sleep 1
expect_eq "no overlay remains" "$(visible_overlays)" "$baseline"
expect_eq "one pick was cancelled" "$(count "pick cancelled")" "$((cancelled + 1))"
expect_eq "no second overlay follows" "$(count "overlays after")" "$((shown + 1))"
expect_eq "the cancel leaves no file" "$(files)" "$saved"

expect_eq "a second Glimso refuses to start" "$("$GLIMSO_BIN" 2>&1 >/dev/null)" "glimso: Glimso is already running"
check "the first one still runs" kill -0 $glimso
finish
