# Scrolling captures on sway, through its virtual pointer, of real applications: a Qt
# scroll area over a page of known rows (tests/scroll/scrolling_page.cpp), joined row for
# row and with no pointer in it, the pointer back where it was; foot's scrollback and a
# GTK 3 text view of numbered lines, read back by OCR line for line; Esc after two frames
# keeps two; a page at its end gives one frame; glimso://scroll picks in the overlay; the
# desktop portal's remote desktop (GNOME's way) from a stand-in: what is asked, and a
# refusal.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/wayland.sh"
source "$GLIMSO_TESTS/harness/scrolling.sh"
# The page's window (sway floats it): where its viewport is.
page_up() {
  local x y
  wait_until 10 app_has_focus glimso_scrolling_page || { echo "FAIL: the page never had the focus" >&2; exit 1; }
  sleep 0.5 # its first frame
  read -r _ x y _ < <(focused_window)
  page_viewport "$x" "$y"
}

start_glimso

# The whole page, joined row for row, with no pointer in it, although the pointer starts
# on the area (as a pick in the overlay leaves it). The pointer goes back to its place.
start_page 1500
page_up
IFS=, read -r x y w h <<<"$viewport"
pointer_move $((x + 150)) $((y + 120))
check "the page sees the pointer" wait_until 5 sh -c "grep -q '^pointer 150 120' '$test_home/page.out'"
expect_eq "capture --scroll prints the file" "$(g capture --scroll --region "$viewport" -o "$test_home/long.png")" \
  "$test_home/long.png"
check "through the virtual pointer" logged "input through a virtual pointer"
check "Esc was taken for the run" logged "scroll: started, Esc stops"
check "the run scrolled by points" logged "scroll: [0-9]* frames, .* px per point, ended"
expect_eq "the joined image is the whole page" "$(png_size "$test_home/long.png")" "400x1500"
check "the joined image equals the page, without the pointer" same_as_page "$test_home/long.png" 1500
pointer_back() { [ "$(last_pointer)" = "pointer 150 120" ]; }
check "the pointer is back where it was" wait_until 5 pointer_back
check "the keyboard is the page's again" wait_until 5 app_has_focus glimso_scrolling_page
stop_app $page_pid

# A page at its end: one frame, saved without a word.
start_page 500
page_up
mark=$(log_mark)
set +e; out=$(g capture --scroll --region "$viewport" -o "$test_home/end.png" 2>&1); rc=$?; set -e
expect_eq "a page at its end: exit 0" "$rc" "0"
check "it logged one frame" logged_since "$mark" "scroll: 1 frames, 500 px high"
check "the one frame is saved, with the page's pixels" same_as_page "$test_home/end.png" 500
stop_app $page_pid

# A terminal: foot, whose scrollback moves by whole lines, three times the points it is
# given. (The strip below its last line stands still: an area must end above it.)
foot -o colors.background=ffffff -o colors.foreground=000000 -f "Liberation Mono:size=16" \
  sh -c 'seq -f "line %g of the page" 1 400; sleep 600' &
term=$!
apps+=($term)
check "the terminal has the focus" wait_until 10 app_has_focus foot
read -r _ x y w h < <(focused_window)
pointer_move $((x + 300)) $((y + 300))
for _ in 1 2 3; do pointer_wheel -100; done # to the top of its scrollback
sleep 0.5
scroll_lines foot "$x,$((y + 100)),600,700"
stop_app $term
# A GTK 3 text view, as zenity --text-info shows a file, at the top of its page.
/usr/bin/python3 "$GLIMSO_TESTS/harness/text_page.py" 400 &
view=$!
apps+=($view)
check "the text view has the focus" wait_until 10 app_has_focus glimso-text-page
sleep 0.5
read -r _ x y w h < <(focused_window)
scroll_lines gtk "$x,$((y + 100)),600,$((h - 100))"
stop_app $view

# Esc after two frames: the two are joined and saved. The waits are lengthened, so that
# the key surely comes between the second picture and the third. Glimso's own window (its
# settings) is away for the run: Wayland does not say where it is.
stop_glimso
start_glimso GLIMSO_SCROLL_WAIT_MS=2000
g settings open
settings_shown() { swaymsg -t get_tree | grep -q '"name": "Glimso Settings"'; }
check "the settings window is shown" wait_until 10 settings_shown
start_page 20000
page_up
mark=$(log_mark)
g capture --scroll --region "$viewport" -o "$test_home/stopped.png" >"$test_home/stopped.out" 2>&1 &
run=$!
check "the second frame is taken" wait_until 20 logged_since "$mark" "scroll: frame 2 taken"
check "Glimso's own window is away during the run" sh -c "! swaymsg -t get_tree | grep -q '\"name\": \"Glimso Settings\"'"
key Escape
check "Esc ends the run" wait_until 10 sh -c "! kill -0 $run 2>/dev/null"
wait "$run" && rc=0 || rc=$?
expect_eq "the stopped run succeeds" "$rc" "0"
check "with two frames" logged_since "$mark" "scroll: 2 frames, .*stopped"
height=$(png_size "$test_home/stopped.png" | cut -dx -f2)
check "joined: more than one frame high, less than two ($height rows)" test "$height" -gt 500 -a "$height" -lt 1000
check "Glimso's own window is back after it" wait_until 5 settings_shown
stop_app $page_pid
stop_glimso
start_glimso

# glimso://scroll: the area is picked in the overlay; the joined page goes to the save
# folder, and no alert comes.
start_page 1200
page_up
IFS=, read -r x y w h <<<"$viewport"
mark=$(log_mark)
g open glimso://scroll
overlay_shown() { logged_since "$mark" "overlays after" && app_has_focus glimso; }
check "the overlay is shown" wait_until 10 overlay_shown
pointer_drag $((x + 10)) $((y + 10)) $((x + w - 10)) $((y + h - 10))
check "the scrolling capture is saved into the save folder" wait_until 30 test -e "$folder/Shot 1.png"
sleep 0.5
expect_eq "the pick, joined to the page's end" "$(png_size "$folder/Shot 1.png")" "$((w - 20))x$((1200 - 10 - 10))"
check "no alert" sh -c "! swaymsg -t get_tree | grep -q 'Capture failed'"
stop_app $page_pid
stop_glimso

# The desktop portal's remote desktop, as GNOME offers it, from a stand-in on a bus of its
# own (the compositor still pictures the screen): the session asks for the pointer, to
# persist, with the monitor's stream; the pointer goes to the area's centre on it (and
# waits beside the area for the pictures) and the first scroll asks for its points; the restore token comes back at the next capture; the
# session is closed after each run. The page does not move (nothing forwards the events):
# one frame, saved. A refusal says so and captures nothing.
: "${GLIMSO_FAKE_PORTAL:?GLIMSO_FAKE_PORTAL must point at the stand-in portal}"
bus_dir=$(mktemp -d)
chain_exit_trap "rm -rf $bus_dir"
cat >"$bus_dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus_dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
dbus-daemon --config-file="$bus_dir/bus.conf" --nofork --nopidfile &
apps+=($!)
wait_until 10 test -S "$bus_dir/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus_dir/bus"
read -r screen_w screen_h < <(screen_size)
echo "$screen_w $screen_h" >"$bus_dir/mode.monitor"
"$GLIMSO_FAKE_PORTAL" "$bus_dir/mode" >"$bus_dir/portal.out" 2>&1 &
apps+=($!)
check "the stand-in portal is up" wait_until 10 grep -q ready "$bus_dir/portal.out"
start_glimso GLIMSO_WAYLAND_INPUT=portal
start_page 1500
page_up
IFS=, read -r x y w h <<<"$viewport"
pointer_move 5 5 # the test's own pointer, which the stand-in's events do not move, off the page
remote=$bus_dir/mode.remote
for round in 1 2; do
  rm -f "$remote" "$test_home/portal.png"
  check "portal $round: the capture succeeds" g capture --scroll --region "$viewport" -o "$test_home/portal.png"
  check "portal $round: through the portal" logged "input through the desktop portal's remote desktop"
  check "portal $round: one frame, saved" same_as_page "$test_home/portal.png" 500
  token=-; [ $round = 2 ] && token=glimso-test-token
  expect_eq "portal $round: the pointer, to persist$([ $round = 2 ] && echo ', restored')" \
    "$(grep '^SelectDevices' "$remote")" "SelectDevices 2 2 $token"
  check "portal $round: started" grep -qx Start "$remote"
  check "portal $round: to the area's centre on the stream" grep -qx "motion 77 $((x + w / 2)) $((y + h / 2))" "$remote"
  expect_eq "portal $round: a first scroll of a sixteenth of the step" "$(grep '^axis' "$remote" | head -1)" "axis 0 18"
  check "portal $round: the session closed after the run" wait_until 5 grep -qx close "$remote"
done
echo remote-refuse >"$bus_dir/mode"
rm -f "$remote"
set +e; err=$(g capture --scroll --region "$viewport" -o "$test_home/refused.png" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "refused: exit 1" "$rc" "1"
expect_eq "refused: it says why" "$err" \
  "glimso: Scrolling capture needs permission to scroll for you: the request was declined."
check "refused: nothing written" test ! -e "$test_home/refused.png"
check "refused: no pointer event" sh -c "! grep -qE '^(motion|axis)' '$remote'"
stop_app $page_pid
stop_glimso
finish
