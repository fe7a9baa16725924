# Text capture end to end: glimso://text over a real terminal, a click on one paragraph,
# and the clipboard (read after the command has exited, from the resident Glimso) holds
# that paragraph alone. With automatic redaction on, the phone number and e-mail address in
# the terminal can no longer be read back from `glimso capture` or `glimso process` files.
source "$GLIMSO_TESTS/harness/common.sh"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count() { grep -c -- "$1" "$log" 2>/dev/null || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_has() { clipboard | grep -q -- "$1"; }

folder=$(mktemp -d)
"$GLIMSO_BIN" settings set saveFolder "$folder"
"$GLIMSO_BIN" settings set playSound false
# Two paragraphs in a large anti-aliased font, the second with a phone number and an
# e-mail address in it.
xterm -fa "Liberation Mono" -fs 16 -geometry 60x8+100+100 -bg white -fg black -title words \
  -e sh -c 'printf "Screenshots keep their words\nwhen Glimso reads them back\n\nCall +1 (415) 555-0132 today\nMail: bob@example.com\n"; sleep 600' &
term=$!
"$GLIMSO_BIN" 2>/dev/null &
glimso=$!
trap 'kill $glimso $term 2>/dev/null; wait 2>/dev/null' EXIT
check "Glimso started" wait_until 15 logged "\[app\] launch Glimso"
check "the terminal is up" wait_until 15 sh -c "xdotool search --name '^words$' | grep -q ."
term_window=$(xdotool search --name '^words$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$term_window")"
echo "# terminal at $X,$Y ${WIDTH}x${HEIGHT}"

printf 'before' | xclip -selection clipboard
check "glimso://text is accepted" "$GLIMSO_BIN" open "glimso://text"
check "the overlay is shown" wait_until 15 logged "overlays after"
# The first line of the first paragraph: about one line below the window's top.
xdotool mousemove $((X + 60)) $((Y + 14))
sleep 0.3
xdotool click 1
check "the text is recognised" wait_until 30 logged "\[capture\] text done"
check "the first paragraph is on the clipboard" wait_until 10 clipboard_has "keep their words"
check "with its second line" clipboard_has "reads them back"
check "and nothing of the second paragraph" sh -c "! xclip -o -selection clipboard | grep -q 'example'"

# Automatic redaction: the terminal's window captured without, then with the setting (the
# running Glimso reads it at start), each read back.
xdotool windowactivate --sync "$term_window" 2>/dev/null || xdotool windowfocus "$term_window"
check "a window capture is saved" "$GLIMSO_BIN" capture --window -o "$folder/plain.png"
check "its number reads" sh -c "'$GLIMSO_BIN' text '$folder/plain.png' | grep -q '555-0132'"
check "and its address" sh -c "'$GLIMSO_BIN' text '$folder/plain.png' | grep -q 'bob@example.com'"

kill $glimso; wait $glimso 2>/dev/null
"$GLIMSO_BIN" settings set autoRedact true
"$GLIMSO_BIN" 2>/dev/null &
glimso=$!
check "Glimso restarted" wait_until 15 more_than "\[app\] launch Glimso" 1
xdotool windowactivate --sync "$term_window" 2>/dev/null || xdotool windowfocus "$term_window"
check "a window capture with redaction is saved" "$GLIMSO_BIN" capture --window -o "$folder/redacted.png"
check "its words read" sh -c "'$GLIMSO_BIN' text '$folder/redacted.png' | grep -q 'keep their words'"
check "but not the number" sh -c "! '$GLIMSO_BIN' text '$folder/redacted.png' | grep -q '0132'"
check "nor the address" sh -c "! '$GLIMSO_BIN' text '$folder/redacted.png' | grep -q 'example'"
check "glimso process redacts too" "$GLIMSO_BIN" process "$folder/plain.png" -o "$folder/processed.png"
check "the processed file hides them" sh -c "! '$GLIMSO_BIN' text '$folder/processed.png' | grep -q -e '0132' -e 'example'"
finish
