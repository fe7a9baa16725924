# The tray menu's openers say so when the desktop cannot open what they ask for: "Check
# for Updates…" and "Open Save Folder" end in an alert naming what failed, instead of
# only xdg-open's complaint on stderr. A stand-in xdg-open records what it is given and
# fails as xdg-open does where no application is set up ("no method available", 3).
source "$GLIMSO_TESTS/harness/common.sh"
bin=$test_home/bin
mkdir -p "$bin"
cat >"$bin/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"$(dirname "$0")/opened"
exit 3
SH
chmod +x "$bin/xdg-open"
export PATH="$bin:$PATH"
"$GLIMSO_BIN" settings set saveFolder "$test_home/my shots"

"$GLIMSO_BIN" &
pid=$!
trap 'kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
icon_shown() { xdotool search --classname '^glimso$' >/dev/null; }
check "the tray icon is there" wait_until 15 icon_shown
icon=$(xdotool search --classname '^glimso$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$icon")"
# Opens the tray menu and picks the entry $1 places up from its end ("Quit Glimso" is 1).
pick_from_end() {
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  wait_until 5 sh -c "[ \$(xdotool search --onlyvisible --classname '^glimso$' | wc -l) -ge 2 ]"
  sleep 0.3
  local i
  for i in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
alert() { glimso_window open-failed; }
no_alert() { ! alert >/dev/null; }

pick_from_end 4 # Check for Updates…
check "Check for Updates… asks the desktop for the releases page" \
  wait_until 10 grep -q '^https://github.com/glimso/glimso/releases$' "$bin/opened"
check "and says that it could not open it" wait_until 10 alert
expect_eq "in an alert that names the page" "$(xdotool getwindowname "$(alert)")" "Could not open the page"
xdotool windowactivate --sync "$(alert)" key Return
check "the alert closes" wait_until 5 no_alert

pick_from_end 8 # Open Save Folder
check "Open Save Folder asks the desktop for the folder" wait_until 10 grep -qx "$test_home/my shots" "$bin/opened"
check "the folder was made for it" test -d "$test_home/my shots"
check "and an alert says that it did not open" wait_until 10 alert
expect_eq "it names the folder" "$(xdotool getwindowname "$(alert)")" "Could not open the folder"
finish
