# Glimso on a Wayland desktop, end to end: the resident starts; `glimso capture` with
# --screen, --region and --last gives grim's pixels; the copy lands (wl-paste reads it);
# what Wayland does not allow fails with its reason; the overlay picks a drawn rectangle
# and text, Down and the wheel go out to the screen, and Esc leaves it; a second output
# at another scale comes and changes; an output turned upside down is captured the right
# way up; the portal gives the same pixels as the compositor's own copy; a missing,
# refusing, broken or silent portal fails the capture with a clear message; a portal with
# global shortcuts gets both of Glimso's, and a press there starts a capture.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/wayland.sh"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"
: "${GLIMSO_FAKE_PORTAL:?GLIMSO_FAKE_PORTAL must point at the stand-in portal}"
g() { "$GLIMSO_BIN" "$@"; }
same_pixels() { "$GLIMSO_IMAGE_COMPARE" "$@" >&2; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
files_in() { find "$1" -type f | wc -l; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
# The Nth overlay is on screen and has the keyboard focus.
overlays_shown() { [ "$(grep -c 'overlays after' "$log" 2>/dev/null)" -ge "$1" ] && app_has_focus glimso; }

folder=$test_home/shots
out=$test_home/out
mkdir -p "$out"
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false
g settings set snapToEdges false

# Something worth comparing: a terminal with two paragraphs, tiled over the whole screen.
foot -o colors.background=ffffff -o colors.foreground=000000 -f "Liberation Mono:size=16" \
  sh -c 'printf "Screenshots keep their words\nwhen Glimso reads them back\n\nThe second paragraph\nsays something else\n"; sleep 600' &
term=$!
glimso= portal= bus= faults=
trap 'kill $term $glimso $portal $bus 2>/dev/null; wayland_input_stop; wait 2>/dev/null; rm -rf "$test_home" ${faults:+"$faults"}' EXIT
check "the terminal has the focus" wait_until 10 app_has_focus foot
read -r width height < <(screen_size)

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the tray app starts" wait_until 15 logged "\[app\] launch Glimso"
check "on the Wayland services" logged "\[app\] platform wayland"
check "and keeps running" kill -0 $glimso
sleep 0.5 # the terminal's first frame is long drawn, but its cursor settles
grim "$out/grim.png"

# Captures from the command line, each against grim's picture of the same moment.
expect_eq "a screen capture prints its file" "$(g capture --screen 0 -o "$out/screen.png")" "$out/screen.png"
check "it has grim's pixels" same_pixels "$out/screen.png" "$out/grim.png"
expect_eq "a region capture prints its file" "$(g capture --region 100,40,400,300)" "$folder/Shot 1.png"
check "it has grim's pixels there" same_pixels "$folder/Shot 1.png" "$out/grim.png" 100 40 400 300
wl-paste --type image/png >"$out/clip.png"
check "the copy landed: the clipboard holds it" same_pixels "$out/clip.png" "$out/grim.png" 100 40 400 300

# What a Wayland client cannot do fails with its reason, and writes nothing.
set +e; err=$(g capture --window 2>&1 >/dev/null); rc=$?; set -e
expect_eq "a window capture exits 1 (no window is known)" "$rc" "1"
expect_eq "only the region was saved to the folder" "$(files_in "$folder")" "1"

# The overlay: a drawn rectangle is saved with the screen's pixels under it.
check "glimso://capture is accepted" g open glimso://capture
check "the overlay is shown with the focus" wait_until 10 overlays_shown 1
pointer_drag 200 150 500 350
check "the drawn rectangle is saved" wait_until 10 test -f "$folder/Shot 2.png"
check "with grim's pixels" same_pixels "$folder/Shot 2.png" "$out/grim.png" 200 150 300 200
check "the terminal has the focus back" wait_until 10 app_has_focus foot
pointer_move $((width - 1)) $((height - 1)) # the compositor draws the pointer into its pictures
expect_eq "--last captures the drawn rectangle again" "$(g capture --last -o "$out/last.png")" "$out/last.png"
check "with the same pixels" same_pixels "$out/last.png" "$out/grim.png" 200 150 300 200

# Esc leaves the overlay and saves nothing.
g open glimso://capture
check "the overlay is shown again" wait_until 10 overlays_shown 2
key Escape
check "Esc gives the focus back" wait_until 10 app_has_focus foot
check "and saves nothing" test "$(files_in "$folder")" = 2

# The keyboard and the wheel pick among the candidates under the pointer: Down and the
# wheel go out to the screen itself; Return and a click save it.
pointer_move $((width - 1)) $((height - 1))
grim "$out/grim-now.png"
g open glimso://capture
check "the overlay is shown for the keys" wait_until 10 overlays_shown 3
key Down; key Down; key Down
key Return
check "Down and Return save the screen" wait_until 10 test -f "$folder/Shot 3.png"
check "with grim's pixels" same_pixels "$folder/Shot 3.png" "$out/grim-now.png"
check "the terminal has the focus back" wait_until 10 app_has_focus foot
g open glimso://capture
check "the overlay is shown for the wheel" wait_until 10 overlays_shown 4
pointer_wheel 3
pointer_click
check "the wheel and a click save the screen" wait_until 10 test -f "$folder/Shot 4.png"
check "with grim's pixels" same_pixels "$folder/Shot 4.png" "$out/grim-now.png"
check "the terminal has the focus back" wait_until 10 app_has_focus foot

# Text: a click on the first paragraph copies it, and nothing of the second.
printf 'before' | wl-copy
g open glimso://text
check "the text overlay is shown" wait_until 10 overlays_shown 5
pointer_move 60 40 # the first line, under the title bar sway draws
pointer_click
check "the text is recognised" wait_until 30 logged "\[capture\] text done"
clipboard_has() { wl-paste --no-newline 2>/dev/null | grep -q -- "$1"; }
check "the first paragraph is on the clipboard" wait_until 10 clipboard_has "keep their words"
check "with its second line" clipboard_has "reads them back"
check "and nothing of the second paragraph" sh -c "! wl-paste | grep -q 'something else'"

# Displays that come and change, at another scale: a second output at 2x beside the
# first. (sway 1.7 cannot take a headless output away again.)
swaymsg -q create_output
check "a second output appears" wait_until 5 sh -c "swaymsg -t get_outputs | grep -q HEADLESS-2"
swaymsg -q output HEADLESS-1 pos 0 0
swaymsg -q output HEADLESS-2 mode 1280x720 scale 2 pos "$width" 0
sleep 1 # Glimso hears of it through Qt
expect_eq "the second screen is captured" "$(g capture --screen 1 -o "$out/second.png")" "$out/second.png"
grim -o HEADLESS-2 "$out/grim2.png"
check "at its own scale, with grim's pixels" same_pixels "$out/second.png" "$out/grim2.png"
check "a region across both screens is captured" g capture --region $((width - 50)),0,200,100 -o "$out/across.png"
# (its part on the screen holding most of it, at that screen's scale, as on X11)
expect_eq "as its part on the second screen, at 2x" "$(png_size "$out/across.png")" "300x200"
# One full-screen overlay per output, and Esc ends the pick on both.
overlay_outputs() {
  swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node, output):
    if node.get("type") == "output": output = node["name"]
    if node.get("app_id") == "glimso" and node.get("fullscreen_mode"): print(output)
    for child in node.get("nodes", []) + node.get("floating_nodes", []): walk(child, output)
walk(json.load(sys.stdin), None)' | sort | tr '\n' ' '
}
one_overlay_each() { [ "$(overlay_outputs)" = "HEADLESS-1 HEADLESS-2 " ]; }
no_overlays() { [ -z "$(overlay_outputs)" ]; }
g open glimso://capture
check "an overlay covers each output" wait_until 10 one_overlay_each
wait_until 10 app_has_focus glimso
key Escape
check "Esc ends the pick on both" wait_until 10 no_overlays
swaymsg -q output HEADLESS-2 scale 1
sleep 1
check "the second screen is captured after its scale changed" g capture --screen 1 -o "$out/second1.png"
expect_eq "at its new scale" "$(png_size "$out/second1.png")" "1280x720"
grim -o HEADLESS-1 "$out/grim1.png"
grim -o HEADLESS-2 "$out/grim2.png"
check "with grim's pixels" same_pixels "$out/second1.png" "$out/grim2.png"
check "the first screen is still captured" g capture --screen 0 -o "$out/first.png"
check "with grim's pixels" same_pixels "$out/first.png" "$out/grim1.png"
# An output turned upside down: the compositor's copy would be too, so the portal serves it.
swaymsg -q output HEADLESS-1 transform 180
sleep 1
check "a screen turned upside down is captured" g capture --screen 0 -o "$out/turned.png"
grim -o HEADLESS-1 "$out/grim-turned.png"
check "the right way up, with grim's pixels" same_pixels "$out/turned.png" "$out/grim-turned.png"
swaymsg -q output HEADLESS-1 transform normal
sleep 1

# The portal path, as on desktops whose compositor copies no output for clients (GNOME,
# KDE Plasma): one picture of both screens, cut into each with the same pixels.
kill $glimso; wait $glimso 2>/dev/null || true
GLIMSO_WAYLAND_CAPTURE=portal "$GLIMSO_BIN" 2>>"$out/glimso.err" &
glimso=$!
check "Glimso starts again" wait_until 15 sh -c "[ \$(grep -c 'launch Glimso' '$log') -ge 2 ]"
check "on the portal" logged "screens through the desktop portal"
expect_eq "a screen capture through the portal" "$(g capture --screen 0 -o "$out/portal.png")" "$out/portal.png"
check "has grim's pixels" same_pixels "$out/portal.png" "$out/grim1.png"
check "and the second screen" g capture --screen 1 -o "$out/portal2.png"
check "has its own" same_pixels "$out/portal2.png" "$out/grim2.png"
check "and a region too" g capture --region 100,40,400,300 -o "$out/portal-region.png"
check "with grim's pixels there" same_pixels "$out/portal-region.png" "$out/grim1.png" 100 40 400 300

# The portal's faults, each failing the capture with a clear message and writing nothing:
# a Glimso of its own (runtime folder and bus) whose portal is missing, then a stand-in
# that refuses, gives a broken or missing file, or never answers.
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
faults=$(mktemp -d)
# A bus that starts no service by itself: the real portal must not turn up on it.
cat >"$faults/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$faults/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$faults/bus.conf" --nofork --nopidfile &
bus=$!
wait_until 10 test -S "$faults/bus"
on_fault_bus() { env GLIMSO_WAYLAND_CAPTURE=portal DBUS_SESSION_BUS_ADDRESS="unix:path=$faults/bus" XDG_RUNTIME_DIR=$faults "$@"; }
capture_fails() { # WHAT EXPECTED-TEXT
  local err rc
  set +e; err=$(on_fault_bus timeout 30 "$GLIMSO_BIN" capture --screen 0 -o "$out/none.png" 2>&1 >/dev/null); rc=$?; set -e
  expect_eq "$1: the capture exits 1" "$rc" "1"
  check "$1: it says why ($err)" grep -qF "$2" <<<"$err"
  check "$1: nothing is written" test ! -e "$out/none.png"
}
capture_fails "no portal" "no desktop portal on the session bus"
GLIMSO_WAYLAND_CAPTURE=portal DBUS_SESSION_BUS_ADDRESS="unix:path=$faults/bus" \
  "$GLIMSO_FAKE_PORTAL" "$faults/mode" >"$faults/portal.out" 2>&1 &
portal=$!
check "the stand-in portal is up" wait_until 10 grep -q ready "$faults/portal.out"
echo refuse >"$faults/mode"
capture_fails "a refusal" "The desktop refused the screenshot."
echo denied >"$faults/mode"
capture_fails "a stored refusal" "The desktop refused the screenshot."
echo elsewhere >"$faults/mode"
capture_fails "an answer where an older portal gives it" "The desktop refused the screenshot."
echo broken >"$faults/mode"
capture_fails "a file that is no image" "The desktop's screenshot could not be read"
echo missing >"$faults/mode"
capture_fails "a missing file" "The desktop's screenshot could not be read"
echo silent >"$faults/mode"
capture_fails "no answer" "The desktop did not answer the screenshot request in time."
for p in $(XDG_RUNTIME_DIR=$faults instance_pids); do kill "$p" 2>/dev/null || true; done

# A portal that offers global shortcuts: Glimso binds both of its own there, and a press
# the desktop reports starts a capture.
DBUS_SESSION_BUS_ADDRESS="unix:path=$faults/bus" XDG_RUNTIME_DIR=$faults "$GLIMSO_BIN" 2>>"$out/glimso.err" &
glimso=$!
check "Glimso takes the portal's shortcuts" wait_until 15 logged "shortcuts through the desktop portal"
bound() { grep -qx "glimso-1 CTRL+ALT+p" "$faults/mode.shortcuts" && grep -qx "glimso-2 CTRL+ALT+LOGO+p" "$faults/mode.shortcuts"; }
check "both shortcuts are bound with their triggers" wait_until 10 bound
check "and the portal's answer is taken" wait_until 10 logged "shortcuts bound by the portal: glimso-1"
press() {
  DBUS_SESSION_BUS_ADDRESS="unix:path=$faults/bus" dbus-send --session --type=method_call \
    --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop org.glimso.FakePortal.Activate "string:$1"
}
shown_before=$(grep -c 'overlays after' "$log")
press glimso-1
check "a press of the capture shortcut shows the overlay" wait_until 10 overlays_shown $((shown_before + 1))
key Escape
check "which Esc ends" wait_until 10 no_overlays
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
