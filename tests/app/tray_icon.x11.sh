# Glimso starts in the system tray; a left or a right click opens its menu, whose "Quit
# Glimso" ends it.
source "$GLIMSO_TESTS/harness/common.sh"

"$GLIMSO_BIN" &
pid=$!

# The tray icon is a window of class glimso embedded in trayer's panel.
icon_in_tray() { xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/{p=1} p && /\("glimso" "Glimso"\)/{found=1} END{exit !found}'; }
check "the tray icon is embedded in the system tray" wait_until 10 icon_in_tray

icon=$(xdotool search --classname '^glimso$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$icon")"
check "the tray icon has a tray-sized square" test "$WIDTH" -eq "$HEIGHT" -a "$WIDTH" -ge 16

menu_shown() { [ "$(xdotool search --onlyvisible --classname '^glimso$' | wc -l)" -ge 2 ]; }
menu_gone() { ! menu_shown; }

# A left click opens the menu too; Escape closes it.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
check "a left click opens the tray menu" wait_until 5 menu_shown
xdotool key Escape
check "Escape closes it" wait_until 5 menu_gone

# Right-click opens the menu; its last entry quits.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
check "a right-click opens the tray menu" wait_until 5 menu_shown
menu=$(xdotool search --onlyvisible --classname '^glimso$' | grep -v "^$icon$" | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$menu")"
check "the menu holds the whole list of entries" test "$HEIGHT" -ge 300
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 10)) sleep 0.3 click 1
check "Quit Glimso ends the process" wait_until 5 sh -c "! kill -0 $pid"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

check "the launch line is in the log" grep -q '\[app\] launch Glimso ' "$XDG_DATA_HOME/Glimso/Logs/glimso.log"
finish
