# Scrolling captures on GNOME Shell through the desktop portal's remote desktop: the
# desktop asks ("Remote desktop", with "Allow remote interaction"); once shared, a GTK 3
# text view of numbered lines is scrolled and joined, read back by OCR line for line; a
# page at its end gives one frame; a declined dialog says so and captures nothing. GNOME
# gives no key grab and no pointer place: Esc cannot stop a run there, and the pointer
# stays beside the area.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/scrolling.sh"
export GLIMSO_IMAGE_COMPARE=${GLIMSO_IMAGE_COMPARE:-/bin/true}
answer() { /usr/bin/python3 "$GLIMSO_TESTS/harness/gnome_portal_answer.py" "$1"; }
# The desktop's dialog is on the screen (its words, read from a screenshot).
dialog_shown() {
  gnome-screenshot -f "$test_home/dialog.png" >/dev/null 2>&1 &&
    tesseract "$test_home/dialog.png" - 2>/dev/null | grep -q "Allow remote interaction"
}
# Runs `glimso capture --scroll --region AREA -o FILE` while the dialog is answered ANSWER;
# its exit status and its error output are in $rc and $err.
scroll_answered() { # ANSWER AREA FILE
  g capture --scroll --region "$2" -o "$3" >"$test_home/run.out" 2>"$test_home/run.err" &
  local run=$!
  check "$1: the desktop asks" wait_until 30 dialog_shown
  answer "$1"
  wait_until 60 sh -c "! kill -0 $run 2>/dev/null"
  wait "$run" && rc=0 || rc=$?
  err=$(cat "$test_home/run.err")
}

start_glimso
# A text view over the whole work area: an area well inside it needs no window list.
/usr/bin/python3 "$GLIMSO_TESTS/harness/text_page.py" 300 --maximize >/dev/null 2>&1 &
apps+=($!)
sleep 3
area=0,240,600,600

g capture --region "$area" -o "$test_home/gtk-before.png" >/dev/null
scroll_answered share "$area" "$test_home/gtk.png"
expect_eq "shared: the capture succeeds ($err)" "$rc" "0"
check "through the portal" logged "input through the desktop portal's remote desktop"
check "a session was opened" logged "remote desktop session open"
g capture --region "$area" -o "$test_home/gtk-after.png" >/dev/null
check "shared: every line once, in order, to the page's end" \
  lines_follow "$test_home/gtk.png" "$test_home/gtk-before.png" "$test_home/gtk-after.png"

# The same area again: the page is at its end now. One frame, no alert.
mark=$(log_mark)
scroll_answered share "$area" "$test_home/end.png"
expect_eq "at its end: the capture succeeds ($err)" "$rc" "0"
check "at its end: one frame" logged_since "$mark" "scroll: 1 frames, 600 px high"

# Declined: the reason, and nothing captured.
mark=$(log_mark)
scroll_answered cancel "$area" "$test_home/declined.png"
expect_eq "declined: exit 1" "$rc" "1"
expect_eq "declined: it says why" "$err" \
  "glimso: Scrolling capture needs permission to scroll for you: the request was declined."
check "declined: nothing written" test ! -e "$test_home/declined.png"
check "declined: no run" sh -c "! tail -n +$((mark + 1)) '$log' | grep -q 'scroll: started'"
stop_glimso
finish
