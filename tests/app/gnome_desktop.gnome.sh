# Glimso on GNOME Shell (Wayland), end to end: the resident starts without a tray and says
# how to reach it; `glimso capture` with --screen and --region gives the desktop's
# own pixels (gnome-screenshot's) through the portal, read as GNOME Shell writes it into
# ~/Pictures (the resident shares the desktop's home, as a user's does); the portal's
# pictures do not pile up there; the notice without a tray says what works, and `glimso
# quit` ends it.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }

folder=$test_home/shots
mkdir -p "$folder"
g settings set saveFolder "$folder" >/dev/null
g settings set fileNameTemplate 'Shot {id}' >/dev/null
g settings set playSound false >/dev/null
out=$test_home/out
mkdir -p "$out"

# Something on the screen with edges and text: a terminal.
foot --app-id=glimso-test-term --override=colors.background=f4f1e8 --override=colors.foreground=000000 \
  -f "Liberation Mono:size=16" sh -c 'printf "Screenshots keep their words\n\nGNOME Shell headless\n"; sleep 600' \
  >/dev/null 2>&1 &
term=$!
glimso=
# What reaches the desktop's notification server (the log names a notice, not its words).
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$out/notify.txt" 2>/dev/null &
monitor=$!
trap 'kill $term $glimso $monitor 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

HOME=$gnome_home "$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"
check "on the Wayland services" logged "\[app\] platform wayland"
check "through the desktop portal" logged "screens through the desktop portal"
check "and keeps running" kill -0 $glimso

# Captures from the command line, each against the desktop's own screenshot.
remember_desktop
expect_eq "a screen capture prints its file" "$(g capture --screen 0 -o "$out/screen.png")" "$out/screen.png"
check "it has the desktop's pixels" like_desktop "$out/screen.png"
expect_eq "a region capture prints its file" "$(g capture --region 100,40,400,300)" "$folder/Shot 1.png"
check "it has the desktop's pixels there" like_desktop "$folder/Shot 1.png" 100 40 400 300
expect_eq "both pictures were read as GNOME Shell wrote them" "$(grep -c "read as it was written" "$log")" "2"

# The portal wrote a picture of the whole screen for each capture; none is left behind.
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"

# No tray and no shortcut bound (GNOME's shortcuts portal has no back end): the notice says
# what works, and promises no key.
notified() { grep -q -- "$1" "$out/notify.txt" 2>/dev/null; }
check "the no-tray notice is given" wait_until 20 logged "\[app\] no system tray on this desktop"
check "to the desktop's notifications" wait_until 20 notified "Glimso is running, but this desktop has no system tray"
check "it names the command to bind" notified "Run glimso open glimso:.* keyboard settings"
check "and no shortcut" sh -c "! grep -q 'Press ' '$out/notify.txt'"
check "and how to quit" notified "glimso quit ends Glimso"

# Without a tray, `glimso quit` is the way out.
check "glimso quit is answered" g quit
check "the resident ends" wait_until 20 sh -c "! kill -0 $glimso 2>/dev/null"
check "as the tray's Quit would" logged "\[app\] quitting"
wait $glimso 2>/dev/null || true; glimso=
set +e; err=$(g quit 2>&1); rc=$?; set -e
expect_eq "glimso quit without a Glimso exits 1" "$rc" "1"
expect_eq "and says so" "$err" "glimso: Glimso is not running"
finish
