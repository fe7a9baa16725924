# Glimso on KDE Plasma (KWin on Wayland, no plasmashell), end to end, against spectacle's
# pictures: the resident starts on KWin's own screenshot interface and its window list, and
# without a tray says how to reach it; `glimso capture` with --screen, --region, --window
# and --last gives spectacle's pixels, without the pointer; the copy lands (wl-paste reads
# it); the overlay picks a drawn rectangle, the window under the pointer by a click
# (captured alone) and, with the keys, the whole screen; Esc leaves it; a text capture puts
# the window's words on the clipboard; where KWin refuses Glimso (no desktop entry lists its
# interface for it), the portal takes over, and its failures (no ~/Pictures to save into)
# are told apart from refusals.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"
g() { "$GLIMSO_BIN" "$@"; }
same_pixels() { "$GLIMSO_IMAGE_COMPARE" "$@" >&2; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
files_in() { find "$1" -type f | wc -l; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
overlays_shown() { [ "$(count_logged 'overlays after')" -ge "$1" ] && app_has_focus glimso; }
launched() { [ "$(count_logged 'launch Glimso')" -ge "$1" ]; }
# The desktop and its portal share this home (the portal writes into its Pictures).
export HOME=$GLIMSO_KDE_HOME

folder=$test_home/shots
out=$test_home/out
mkdir -p "$out"
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false
g settings set snapToEdges false
trust_glimso

# A window to capture, which KWin places in the middle of the screen, and whose picture
# does not change when it loses the focus to the overlay.
words="Screenshots keep their words"
GDK_BACKEND=wayland /usr/bin/python3 "$GLIMSO_TESTS/harness/still_window.py" 800 600 "$words" "on KDE Plasma" \
  >/dev/null 2>"$out/demo.err" &
demo=$!
glimso=
# What reaches the desktop's notification server (none answers without plasmashell).
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$out/notify.txt" 2>/dev/null &
monitor=$!
trap 'kill $demo $glimso $monitor 2>/dev/null; kde_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
check "the demo window is up" wait_until 15 app_has_focus glimso-still
read -r wx wy ww wh < <(window_rect glimso-still)

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the tray app starts" wait_until 15 launched 1
check "on KWin's screenshot interface" logged "screens through KWin's screenshot interface"
check "with KWin's window list" logged "windows listed by KWin"
check "and keeps running" kill -0 $glimso

# No plasmashell, so no tray: the notice names the shortcut the portal bound, and the
# commands that stand for the tray's Settings and Quit.
notified() { grep -q -- "$1" "$out/notify.txt" 2>/dev/null; }
check "the no-tray notice is given" wait_until 20 logged "\[app\] no system tray on this desktop"
check "to the desktop's notifications" wait_until 20 notified "Glimso is running, but this desktop has no system tray"
check "it names the bound shortcut" notified "Press Ctrl+Alt+P to capture an area"
check "the command" notified "glimso open glimso://capture"
check "and how to reach the settings and quit" notified "glimso settings open shows the settings, glimso quit ends Glimso"
# KWin reads Glimso's desktop entry a moment after it appears; until then it refuses, and
# the portal serves (leaving its file behind, which is not what is looked at here).
last_kwin_word() { grep -E 'KWin refused|KWin lets' "$log" | tail -1; }
kwin_trusts_glimso() { g capture --screen 0 -o "$out/probe.png" && ! last_kwin_word | grep -q refused; }
check "KWin lets Glimso capture" wait_until 20 kwin_trusts_glimso
rm -f "$HOME"/Pictures/*

# The pointer over the middle of the window: KWin leaves it out of its pictures.
pointer_move $((wx + ww / 2)) $((wy + wh / 2))
spectacle -b -n -f -o "$out/spectacle.png" >/dev/null 2>&1
expect_eq "a screen capture prints its file" "$(g capture --screen 0 -o "$out/screen.png")" "$out/screen.png"
check "it has spectacle's pixels, without the pointer" same_pixels "$out/screen.png" "$out/spectacle.png"
expect_eq "a region capture prints its file" "$(g capture --region 100,40,400,300)" "$folder/Shot 1.png"
check "it has spectacle's pixels there" same_pixels "$folder/Shot 1.png" "$out/spectacle.png" 100 40 400 300
wl-paste --type image/png >"$out/clip.png"
check "the copy landed: the clipboard holds it" same_pixels "$out/clip.png" "$out/spectacle.png" 100 40 400 300
check "the pictures left nothing in ~/Pictures" test "$(files_in "$HOME/Pictures")" = 0

# The overlay: a drawn rectangle is saved with the screen's pixels under it.
check "glimso://capture is accepted" g open glimso://capture
check "the overlay is shown with the focus" wait_until 10 overlays_shown 1
pointer_drag 200 150 500 350
check "the drawn rectangle is saved" wait_until 10 test -f "$folder/Shot 2.png"
check "with spectacle's pixels" same_pixels "$folder/Shot 2.png" "$out/spectacle.png" 200 150 300 200
check "the demo has the focus back" wait_until 10 app_has_focus glimso-still
expect_eq "--last captures the drawn rectangle again" "$(g capture --last -o "$out/last.png")" "$out/last.png"
check "with the same pixels" same_pixels "$out/last.png" "$out/spectacle.png" 200 150 300 200

# The window under the pointer is a candidate, and a click captures it alone.
g open glimso://capture
check "the overlay is shown again" wait_until 10 overlays_shown 2
pointer_move $((wx + ww / 2)) $((wy + wh / 2 + 1))
check "the window is a candidate" wait_until 10 logged "  #1 window Window · glimso-still $wx,$wy ${ww}x$wh"
check "and the image analysis is in" wait_until 10 test "$(count_logged 'vision done')" -ge 2
# Up steps outwards from the auto-pick (perhaps a panel of the window) to the window.
chosen=$(grep -o 'auto-pick #[0-9]*' "$log" | tail -1 | tr -dc 0-9)
for ((i = chosen; i > 1; i--)); do key Up; done
pointer_click
check "the window is saved" wait_until 10 test -f "$folder/Shot 3.png"
check "captured alone, from KWin" wait_until 10 logged "save $wx,$wy ${ww}x$wh app glimso-still: clean capture\$"
expect_eq "at its size" "$(png_size "$folder/Shot 3.png")" "${ww}x$wh"
check "with spectacle's pixels of it" same_pixels "$folder/Shot 3.png" "$out/spectacle.png" "$wx" "$wy" "$ww" "$wh"
check "the demo has the focus back" wait_until 10 app_has_focus glimso-still

# The active window from the command line: KWin's picture of it alone.
expect_eq "a window capture prints its file" "$(g capture --window -o "$out/window.png")" "$out/window.png"
check "of the demo, from KWin" logged "save $wx,$wy ${ww}x$wh app glimso-still: clean capture\$"
expect_eq "at its size" "$(png_size "$out/window.png")" "${ww}x$wh"
check "with spectacle's pixels of it" same_pixels "$out/window.png" "$out/spectacle.png" "$wx" "$wy" "$ww" "$wh"

# A text capture: the words drawn in the window come back from the clipboard.
g open glimso://text
check "the overlay is shown for text" wait_until 10 overlays_shown 3
pointer_drag $((wx + 10)) $((wy + wh / 2 - 40)) $((wx + ww - 10)) $((wy + wh / 2 + 70))
check "the text is read" wait_until 20 logged "text done, [1-9][0-9]* characters"
clip_text() { wl-paste --no-newline --type text/plain 2>/dev/null; }
has_words() { clip_text | grep -qF "$words"; }
check "the clipboard holds the window's words ($(clip_text | head -c 80))" wait_until 10 has_words
check "and the next line" sh -c "wl-paste --type text/plain | grep -qF 'on KDE Plasma'"
check "the demo has the focus back" wait_until 10 app_has_focus glimso-still

# The keys: Up goes out to the screen, Return saves it; Esc leaves and saves nothing.
g open glimso://capture
check "the overlay is shown for the keys" wait_until 10 overlays_shown 4
key Up
key Return
check "Up and Return save the screen" wait_until 10 test -f "$folder/Shot 4.png"
check "with spectacle's pixels" same_pixels "$folder/Shot 4.png" "$out/spectacle.png"
check "the demo has the focus back" wait_until 10 app_has_focus glimso-still
g open glimso://capture
check "the overlay is shown for Esc" wait_until 10 overlays_shown 5
key Escape
check "Esc gives the focus back" wait_until 10 app_has_focus glimso-still
check "and saves nothing" test "$(files_in "$folder")" = 4

# An overlay that appears under a pointer which then stays still starts from where the
# pointer is (KWin says so as the overlay appears), not from where Glimso saw it last (over
# the demo), and Return picks what is under it: the bare desktop, so the screen.
pointer_move $((wx / 2)) $((wy / 2))
g open glimso://capture
check "the overlay is shown under a still pointer" wait_until 10 overlays_shown 6
check "it starts from the pointer" wait_until 10 logged "auto-pick #0 screen .* cursor $((wx / 2)),$((wy / 2));"
key Return
check "Return saves what is under it" wait_until 10 test -f "$folder/Shot 5.png"
picked=$(png_size "$folder/Shot 5.png" 2>/dev/null || echo none)
expect_eq "the screen, not the demo" "$picked" 1920x1080
check "the demo has the focus back" wait_until 10 app_has_focus glimso-still

# Without the desktop entry KWin refuses its interface: the portal takes over, and the
# capture still comes (with the pointer, which the portal puts in).
kill $glimso; wait $glimso 2>/dev/null || true
distrust_glimso
"$GLIMSO_BIN" 2>>"$out/glimso.err" &
glimso=$!
check "Glimso starts again" wait_until 15 launched 2
kwin_refuses_glimso() { g capture --screen 0 -o "$out/refused.png" && last_kwin_word | grep -q refused; }
check "a capture where KWin refuses comes through the portal" wait_until 20 kwin_refuses_glimso
expect_eq "and is still the whole screen" "$(png_size "$out/refused.png")" "1920x1080"

# The portal saves into ~/Pictures and fails without it: Glimso makes the folder, and where
# it cannot, says why instead of calling it a refusal.
rm -rf "$HOME/Pictures"
check "without ~/Pictures the portal still captures" g capture --screen 0 -o "$out/nopictures.png"
check "for Glimso made the folder" test -d "$HOME/Pictures"
rm -rf "$HOME/Pictures"
echo "not a folder" >"$HOME/Pictures"
set +e; err=$(g capture --screen 0 -o "$out/none.png" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "where it cannot be made the capture fails" "$rc" "1"
check "saying why ($err)" grep -qF "the pictures folder $HOME/Pictures is not a folder" <<<"$err"
expect_eq "not that the desktop refused" "$(grep -c refused <<<"$err")" "0"
rm -f "$HOME/Pictures"; mkdir "$HOME/Pictures"
check "and the next capture comes" g capture --screen 0 -o "$out/again.png"
check "the portal's pictures left nothing in ~/Pictures" test "$(files_in "$HOME/Pictures")" = 0
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
