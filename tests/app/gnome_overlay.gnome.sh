# Glimso's overlay on GNOME Shell (Wayland), driven through mutter's remote desktop input,
# against gnome-screenshot's pictures: a command-line capture and a drawn rectangle are
# saved and copied (wl-paste reads them back), `glimso capture --last` takes the rectangle
# again; the keys step, shrink and move the pick and Return saves it; Esc leaves, saving,
# copying and leaving nothing; a click in the text overlay copies the paragraph under it,
# and T the one under a pointer that has not moved since the overlay appeared; the portal's
# pictures do not pile up in ~/Pictures.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
source "$GLIMSO_TESTS/harness/gnome_input.sh"
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
files_in() { find "$1" -type f | wc -l; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
# The Nth overlay is on screen with the keyboard focus.
overlays_shown() { [ "$(count_logged 'overlays after')" -ge "$1" ] && app_has_focus glimso; }
no_glimso_window() { ! shown_windows | grep -q '^glimso '; }
# wl-paste and wl-copy take the keyboard focus for a moment, and wait for it for ever.
paste() { timeout 20 wl-paste "$@"; }
clipboard_has() { paste --no-newline 2>/dev/null | grep -q -- "$1"; }

folder=$test_home/shots
out=$test_home/out
mkdir -p "$folder" "$out"
g settings set saveFolder "$folder" >/dev/null
g settings set fileNameTemplate 'Shot {id}' >/dev/null
g settings set playSound false >/dev/null
g settings set snapToEdges false >/dev/null

# A terminal with two paragraphs, which the shell places in the middle of the screen.
foot --app-id=glimso-test-term --override=colors.background=ffffff --override=colors.foreground=000000 \
  -f "Liberation Mono:size=16" \
  sh -c 'printf "Screenshots keep their words\nwhen Glimso reads them back\n\nThe second paragraph\nsays something else\n"; sleep 600' \
  >/dev/null 2>&1 &
term=$!
glimso=
trap 'kill $term $glimso 2>/dev/null; gnome_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
focus_app glimso-test-term || { echo "FAIL: the terminal has no focus" >&2; exit 1; }
read -r _ tx ty tw th < <(focused_window)
# The pointer over the terminal, away from the top bar (which it would light up).
pointer_move $((tx + tw / 2)) $((ty + th / 2))

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"

# A capture from the command line lands on the clipboard too.
remember_desktop
expect_eq "a region capture prints its file" "$(g capture --region 100,40,400,300)" "$folder/Shot 1.png"
check "it has the desktop's pixels there" like_desktop "$folder/Shot 1.png" 100 40 400 300
paste --type image/png >"$out/clip1.png"
check "the copy landed: wl-paste reads it back" like_desktop "$out/clip1.png" 100 40 400 300
check "the terminal has the focus back" wait_until 20 app_has_focus glimso-test-term

# A drawn rectangle is saved and copied with the screen's pixels under it.
check "glimso://capture is accepted" g open glimso://capture
check "the overlay is shown with the focus" wait_until 20 overlays_shown 1
pointer_drag 200 150 500 350
check "the drawn rectangle is saved" wait_until 20 test -f "$folder/Shot 2.png"
check "with the desktop's pixels" like_desktop "$folder/Shot 2.png" 200 150 300 200
check "the overlay is gone" wait_until 20 no_glimso_window
check "the terminal has the focus back" wait_until 20 app_has_focus glimso-test-term
paste --type image/png >"$out/clip2.png"
check "and the clipboard holds it" like_desktop "$out/clip2.png" 200 150 300 200
expect_eq "--last captures the drawn rectangle again" "$(g capture --last -o "$out/last.png")" "$out/last.png"
check "with the same pixels" like_desktop "$out/last.png" 200 150 300 200

# The keys: GNOME tells no windows, so the screen and the areas image analysis found under
# the pointer are the candidates; Up reaches the screen, the largest, and stays there.
# Shift+Ctrl+arrows shrink the pick, Shift+arrows move it, Return saves it.
analysed=$(count_logged "vision done")
g open glimso://capture
check "the overlay is shown for the keys" wait_until 20 overlays_shown 2
check "the frozen screen is analysed" wait_until 20 sh -c "[ \$(grep -c 'vision done' '$log') -gt $analysed ]"
key Up
key Up
key Up
key Shift+Ctrl+Left
key Shift+Ctrl+Up
key Shift+Right
key Return
check "the keys' rectangle is saved" wait_until 20 test -f "$folder/Shot 3.png"
check "as the keys made it" wait_until 20 logged "picked 1,0 1919x1079\$"
expect_eq "at its size" "$(png_size "$folder/Shot 3.png")" "1919x1079"
check "with the desktop's pixels" like_desktop "$folder/Shot 3.png" 1 0 1919 1079
check "the terminal has the focus back" wait_until 20 app_has_focus glimso-test-term

# Esc leaves the overlay: nothing saved, nothing copied, no window left.
printf 'before' | timeout 20 wl-copy
g open glimso://capture
check "the overlay is shown for Esc" wait_until 20 overlays_shown 3
key Escape
check "Esc ends the pick" wait_until 20 logged "\[capture\] pick cancelled"
check "the overlay is gone" wait_until 20 no_glimso_window
check "the terminal has the focus back" wait_until 20 app_has_focus glimso-test-term
expect_eq "nothing is saved" "$(files_in "$folder")" "3"
expect_eq "the clipboard is as it was" "$(paste --no-newline)" "before"

# Text: a click on the first paragraph copies it, and nothing of the second.
g open glimso://text
check "the text overlay is shown" wait_until 20 overlays_shown 4
pointer_move $((tx + 60)) $((ty + 40)) # the first line, under the terminal's title bar
pointer_click
check "the text is recognised" wait_until 30 logged "\[capture\] text done"
check "the first paragraph is on the clipboard" wait_until 20 clipboard_has "keep their words"
check "with its second line" clipboard_has "reads them back"
check "and nothing of the second paragraph" sh -c "! timeout 20 wl-paste | grep -q 'something else'"
check "no picture is saved for it" test "$(files_in "$folder")" = 3
check "the overlay is gone" wait_until 20 no_glimso_window
# T copies the text of the pick, aimed at the pointer: it moved onto the second paragraph
# while no overlay was up, and the overlay that appears under it is told it is there (a
# Wayland client knows the pointer only over its own surfaces).
pointer_move $((tx + 60)) $((ty + 115))
g open glimso://capture
check "the overlay is shown for T" wait_until 20 overlays_shown 5
pointer_repick
check "under the pointer" wait_until 20 pointer_over glimso
key t
texts_done() { [ "$(count_logged '\[capture\] text done')" -ge "$1" ]; }
check "T recognises the text" wait_until 30 texts_done 2
check "the paragraph under the pointer is on the clipboard" wait_until 20 clipboard_has "says something else"
check "and nothing of the first" sh -c "! timeout 20 wl-paste | grep -q 'keep their words'"

# The portal wrote a picture of the whole screen for each capture; none is left behind.
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"
kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
