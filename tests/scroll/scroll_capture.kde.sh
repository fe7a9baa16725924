# Scrolling captures on KDE Plasma (KWin), through KWin's fake input, which KWin offers
# Glimso once its desktop entry lists it: a Qt scroll area over a page of known rows,
# joined row for row, the pointer back where it was; a GTK 3 text view of numbered lines,
# read back by OCR line for line; Esc after two frames keeps two; a page at its end gives
# one frame; glimso://scroll picks in the overlay; without the entry's permission the
# portal is asked, and its refusal told.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
source "$GLIMSO_TESTS/harness/scrolling.sh"
export HOME=$GLIMSO_KDE_HOME
# The page's window (its frame is Qt's own, with a title bar): where its viewport is.
page_up() {
  local x y
  wait_until 15 app_has_focus glimso_scrolling_page || { echo "FAIL: the page never had the focus" >&2; exit 1; }
  sleep 0.5
  read -r x y _ < <(window_rect glimso_scrolling_page)
  page_viewport "$x" "$y"
}

trust_glimso
start_glimso
# KWin reads Glimso's desktop entry a moment after it appears; its screenshots say when.
last_kwin_word() { grep -E 'KWin refused|KWin lets' "$log" | tail -1; }
kwin_trusts_glimso() { g capture --screen 0 -o "$test_home/probe.png" && ! last_kwin_word | grep -q refused; }
check "KWin lets Glimso in" wait_until 20 kwin_trusts_glimso
rm -f "$HOME"/Pictures/*

# The whole page, joined row for row; the pointer starts on the area and goes back there.
start_page 1500
page_up
IFS=, read -r x y w h <<<"$viewport"
pointer_move $((x + 150)) $((y + 120))
check "the page sees the pointer" wait_until 5 sh -c "grep -q '^pointer 150 120' '$test_home/page.out'"
expect_eq "capture --scroll prints the file" "$(g capture --scroll --region "$viewport" -o "$test_home/long.png")" \
  "$test_home/long.png"
check "through KWin's fake input" logged "input through KWin's fake input"
check "Esc was taken for the run" logged "scroll: started, Esc stops"
expect_eq "the joined image is the whole page" "$(png_size "$test_home/long.png")" "400x1500"
check "the joined image equals the page" same_as_page "$test_home/long.png" 1500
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

# A GTK 3 text view, as zenity --text-info shows a file, at the top of its page.
GDK_BACKEND=wayland /usr/bin/python3 "$GLIMSO_TESTS/harness/text_page.py" 400 >/dev/null 2>&1 &
view=$!
apps+=($view)
check "the text view has the focus" wait_until 15 app_has_focus glimso-text-page
sleep 0.5
read -r x y w h < <(window_rect glimso-text-page)
scroll_lines gtk "$x,$((y + 100)),600,$((h - 160))"
stop_app $view

# Esc after two frames, the waits lengthened so that the key comes between the second
# picture and the third.
stop_glimso
start_glimso GLIMSO_SCROLL_WAIT_MS=2000
start_page 20000
page_up
mark=$(log_mark)
g capture --scroll --region "$viewport" -o "$test_home/stopped.png" >"$test_home/stopped.out" 2>&1 &
run=$!
check "the second frame is taken" wait_until 20 logged_since "$mark" "scroll: frame 2 taken"
key Escape
check "Esc ends the run" wait_until 10 sh -c "! kill -0 $run 2>/dev/null"
wait "$run" && rc=0 || rc=$?
expect_eq "the stopped run succeeds" "$rc" "0"
check "with two frames" logged_since "$mark" "scroll: 2 frames, .*stopped"
height=$(png_size "$test_home/stopped.png" | cut -dx -f2)
check "joined: more than one frame high, less than two ($height rows)" test "$height" -gt 500 -a "$height" -lt 1000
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
no_failure() { ! logged_since "$mark" "failed:"; }
check "no alert" no_failure
stop_app $page_pid

# Without the entry's permission KWin offers no fake input: the desktop portal's remote
# desktop is asked instead, which this headless KDE refuses; the capture says so.
stop_glimso
distrust_glimso
start_glimso
set +e; err=$(g capture --scroll --region 100,100,400,500 -o "$test_home/none.png" 2>&1 >/dev/null); rc=$?; set -e
expect_eq "untrusted: exit 1" "$rc" "1"
check "untrusted: through the portal" logged "input through the desktop portal's remote desktop"
expect_eq "untrusted: it says why" "$err" \
  "glimso: Scrolling capture needs permission to scroll for you: the desktop refused it."
check "untrusted: nothing written" test ! -e "$test_home/none.png"
finish
