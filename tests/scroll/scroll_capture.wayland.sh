# Scrolling captures on sway, through its virtual pointer, of real applications: a Qt
# scroll area over a page of known rows (tests/scroll/scrolling_page.cpp), joined row for
# row and with no pointer in it, the pointer back where it was; foot's scrollback and a
# GTK 3 text view of numbered lines, read back by OCR line for line; Esc after two frames
# keeps two; a page at its end gives one frame; glimso://scroll picks in the overlay.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/wayland.sh"
command -v tesseract >/dev/null || { echo "tesseract is missing; run scripts/install-deps" >&2; exit 1; }
g() { "$GLIMSO_BIN" "$@"; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
page_app=${GLIMSO_SCROLLING_PAGE:-$(dirname "$GLIMSO_X11_TESTS")/glimso_scrolling_page}
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
log_mark() { wc -l <"$log"; }
logged_since() { tail -n +"$(($1 + 1))" "$log" | grep -q -- "$2"; } # logged_since MARK TEXT
folder=$test_home/shots
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false
g settings set snapToEdges false

apps=() glimso=
trap 'kill "${apps[@]}" $glimso 2>/dev/null; wayland_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
start_glimso() { # start_glimso [ENV...]: a resident, waited for
  local launches
  launches=$(grep -c "launch Glimso" "$log" 2>/dev/null || true)
  env "$@" "$GLIMSO_BIN" 2>>"$test_home/glimso.err" &
  glimso=$!
  wait_until 15 sh -c "[ \$(grep -c 'launch Glimso' '$log' 2>/dev/null) -gt ${launches:-0} ]"
}
stop_glimso() { kill $glimso 2>/dev/null; wait $glimso 2>/dev/null || true; glimso=; }
# Starts the page application with ROWS rows and waits for its window; sets $viewport to
# "X,Y,W,H" in layout points (sway floats its fixed-size window; the viewport fills it).
start_page() { # start_page ROWS [OPTIONS...]
  local rows=$1; shift
  "$page_app" --rows "$rows" --width 400 --height 500 "$@" >"$test_home/page.out" &
  page_pid=$!
  apps+=($page_pid)
  wait_until 10 app_has_focus glimso_scrolling_page || { echo "FAIL: the page never had the focus" >&2; exit 1; }
  sleep 0.5 # its first frame
  local app x y w h
  read -r app x y w h < <(focused_window)
  viewport="$x,$y,400,500"
}
stop_app() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }
last_pointer() { grep '^pointer ' "$test_home/page.out" | tail -n1; }

start_glimso
check "input goes through the virtual pointer" logged "input through a virtual pointer"

# The whole page, joined row for row, with no pointer in it, although the pointer starts
# on the area (as a pick in the overlay leaves it); the same pixels as the page the
# application draws, written by the same encoder. The pointer goes back to its place.
start_page 1500 --report-pointer
IFS=, read -r x y w h <<<"$viewport"
pointer_move $((x + 150)) $((y + 120))
check "the page sees the pointer" wait_until 5 sh -c "grep -q '^pointer 150 120' '$test_home/page.out'"
expect_eq "capture --scroll prints the file" "$(g capture --scroll --region "$viewport" -o "$test_home/long.png")" \
  "$test_home/long.png"
check "Esc was taken for the run" logged "scroll: started, Esc stops"
check "the run scrolled by points" logged "scroll: [0-9]* frames, .* px per point, ended"
expect_eq "the joined image is the whole page" "$(png_size "$test_home/long.png")" "400x1500"
"$page_app" --rows 1500 --width 400 --save "$test_home/page.png"
g stitch "$test_home/page.png" -o "$test_home/page-again.png" >/dev/null
check "the joined image equals the page, without the pointer" cmp -s "$test_home/long.png" "$test_home/page-again.png"
check "the pointer is back where it was" wait_until 5 sh -c "[ \"\$(grep '^pointer ' '$test_home/page.out' | tail -n1)\" = 'pointer 150 120' ]"
check "the keyboard is the page's again" wait_until 5 app_has_focus glimso_scrolling_page
stop_app $page_pid

# A page at its end: one frame, saved without a word.
start_page 500
set +e; out=$(g capture --scroll --region "$viewport" -o "$test_home/end.png" 2>&1); rc=$?; set -e
expect_eq "a page at its end: exit 0" "$rc" "0"
check "it logged one frame" logged "scroll: 1 frames, 500 px high"
expect_eq "the one frame is saved" "$(png_size "$test_home/end.png")" "400x500"
"$page_app" --rows 500 --width 400 --save "$test_home/end-page.png"
g stitch "$test_home/end-page.png" -o "$test_home/end-again.png" >/dev/null
check "with the page's pixels" cmp -s "$test_home/end.png" "$test_home/end-again.png"
stop_app $page_pid

# Numbered lines read back in order: none lost, none twice, from the area's first line
# before the run to its last once the page has ended (as the area shows them alone). The
# first and last lines an area shows may be cut, so they are left out.
read_lines() { tesseract "$1" - --psm 6 2>/dev/null | grep -oE 'line [0-9]+ of' | awk '{print $2}' | sed '1d;$d'; }
lines_follow() { # lines_follow JOINED BEFORE AFTER
  local first last
  first=$(read_lines "$2" | head -n1) last=$(read_lines "$3" | tail -n1)
  read_lines "$1" | python3 -c '
import sys
n = [int(l) for l in sys.stdin]
first, last = int(sys.argv[1]), int(sys.argv[2])
ok = len(n) > 2 and all(b == a + 1 for a, b in zip(n, n[1:])) and n[0] <= first and n[-1] >= last
print("lines %s to %s (%d), the area from %d to %d%s" % (n[0] if n else "-", n[-1] if n else "-", len(n), first, last,
      "" if ok else ": not in order"), file=sys.stderr)
sys.exit(0 if ok else 1)' "${first:-0}" "${last:-0}"
}
scroll_lines() { # scroll_lines NAME X,Y,W,H: captures the area and reads its lines back
  g capture --region "$2" -o "$test_home/$1-before.png" >/dev/null
  check "$1: the capture succeeds" g capture --scroll --region "$2" -o "$test_home/$1.png"
  g capture --region "$2" -o "$test_home/$1-after.png" >/dev/null
  check "$1: every line once, in order, to the page's end" \
    lines_follow "$test_home/$1.png" "$test_home/$1-before.png" "$test_home/$1-after.png"
}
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
# the key surely comes between the second picture and the third.
stop_glimso
start_glimso GLIMSO_SCROLL_WAIT_MS=2000
start_page 20000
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
check "the keyboard is the page's again" wait_until 5 app_has_focus glimso_scrolling_page
stop_app $page_pid
stop_glimso
start_glimso

# glimso://scroll: the area is picked in the overlay; the joined page goes to the save
# folder.
start_page 1200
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
finish
