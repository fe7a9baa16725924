# A glimso:// URL opened from the command line reaches the running Glimso, which freezes
# the screen and shows its overlay; Esc cancels; a second Glimso refuses to start.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }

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

expect_eq "a second Glimso refuses to start" "$("$GLIMSO_BIN" 2>&1 >/dev/null)" "glimso: Glimso is already running"
check "the first one still runs" kill -0 $glimso
finish
