# A glimso:// URL opened from the command line reaches the running Glimso, which freezes
# the screen and shows its overlay; Esc cancels; a second Glimso refuses to start.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }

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
size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$png")
check "the file has the size of a window, not the screen ($size)" test "$size" != "1920x1080"
check "the last region is stored" sh -c "'$GLIMSO_BIN' settings get lastRegion | grep -q rect"

expect_eq "a second Glimso refuses to start" "$("$GLIMSO_BIN" 2>&1 >/dev/null)" "glimso: Glimso is already running"
check "the first one still runs" kill -0 $glimso
finish
