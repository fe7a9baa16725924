# session: --plasma
# Glimso in KDE Plasma's system tray (plasmashell on KWin): its icon registers with the
# StatusNotifierWatcher and plasmashell's tray reads it; its menu names the shortcuts the
# portal bound, without the warnings; "Capture Area…" clicked in the menu opens the overlay,
# which Esc leaves; no no-tray notice is given; "Quit Glimso" ends it; ~/Pictures stays empty.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
g() { "$GLIMSO_BIN" "$@"; }
sni() { /usr/bin/python3 "$GLIMSO_TESTS/harness/status_notifier.py" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
overlays_shown() { [ "$(count_logged 'overlays after')" -ge "$1" ] && app_has_focus glimso; }
export HOME=$GLIMSO_KDE_HOME
g settings set playSound false
trust_glimso
out=$test_home/out
mkdir -p "$out"

# Who asks Glimso's icon for its properties: plasmashell's tray, once it shows it.
dbus-monitor --session "type='method_call',path='/StatusNotifierItem'" >"$out/item_calls.txt" 2>&1 &
monitor=$!
glimso=
trap 'kill $monitor $glimso 2>/dev/null; kde_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
wait_until 10 grep -q NameAcquired "$out/item_calls.txt"

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the tray app starts" wait_until 15 logged "launch Glimso"
# Glimso's icon among the registered ones (by its Id; other programs register theirs).
glimso_item() {
  local service path
  while read -r service path; do
    # Read whole first: grep -q would end the pipe early, which pipefail counts as a failure.
    [[ $'\n'$(sni props "$service" "$path" 2>/dev/null)$'\n' == *$'\nId Glimso\n'* ]] &&
      { echo "$service $path"; return 0; }
  done < <(sni items)
  return 1
}
check "its icon registers with the StatusNotifierWatcher" wait_until 15 glimso_item
read -r service path < <(glimso_item)
sni props "$service" "$path" >"$out/props.txt"
check "as Glimso, active" grep -qx "Status Active" "$out/props.txt"
check "with pixels for its icon" grep -q "^IconPixmap .*[0-9]x[0-9]" "$out/props.txt"
host=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetNameOwner "string:$(dbus-send --session --print-reply --dest=org.freedesktop.DBus \
  /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -o 'org.kde.StatusNotifierHost-[0-9]*' | head -1)" |
  awk -F'"' '/string/ { print $2 }')
tray_read_it() { grep -E "sender=$host .*destination=$service .*member=(GetAll|Get)" "$out/item_calls.txt" | grep -q .; }
check "plasmashell's tray reads it" wait_until 15 tray_read_it

# The menu, as the tray shows it.
sni menu "$service" "$path" >"$out/menu.txt"
check "the menu names the bound capture shortcut" grep -q " true true Capture Area…  (Ctrl+Alt+P)$" "$out/menu.txt"
check "and the other one" grep -q " true true Capture Last Region Again  (Ctrl+Alt+Super+P)$" "$out/menu.txt"
check "neither is marked as taken" sh -c "! grep -q ' true [a-z]* ⚠︎' '$out/menu.txt'"
check "and it has Quit" grep -q " true true Quit Glimso$" "$out/menu.txt"

# A click in the tray's menu starts a capture.
pointer_move 400 300
check "Capture Area… is clicked" sni click "$service" "$path" "Capture Area…"
check "and shows the overlay" wait_until 10 overlays_shown 1
key Escape
check "which Esc ends" wait_until 10 sh -c "[ \"\$(active_app)\" != glimso ]"
check "no no-tray notice was given" sh -c "! grep -q 'no system tray' '$log'"

check "Quit Glimso is clicked" sni click "$service" "$path" "Quit Glimso"
check "and Glimso ends" wait_until 15 sh -c "! kill -0 $glimso 2>/dev/null"
wait $glimso 2>/dev/null || true; glimso=
check "its icon is gone from the watcher" wait_until 10 sh -c "! /usr/bin/python3 '$GLIMSO_TESTS/harness/status_notifier.py' items | grep -q '^$service '"
check "nothing is left in ~/Pictures" test -z "$(ls -A "$HOME/Pictures")"
finish
