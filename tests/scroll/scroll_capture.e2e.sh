# Scrolling captures through the glimso binary on a real scrolling application: a Qt
# scroll area over a page of known rows (tests/scroll/scrolling_page.cpp).
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
page_app=${GLIMSO_SCROLLING_PAGE:-$(dirname "$GLIMSO_X11_TESTS")/glimso_scrolling_page}
folder=$test_home/shots
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false

apps=()
trap 'kill "${apps[@]}" $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
# Starts the page application; sets $viewport to "X,Y,W,H" once its window has settled.
start_page() { # start_page ROWS
  "$page_app" --rows "$1" --width 400 --height 500 --at 200,100 >"$test_home/page.out" &
  apps+=($!)
  local last=
  for _ in $(seq 100); do
    sleep 0.2
    local now; now=$(tail -n1 "$test_home/page.out" 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
  done
  viewport=$(awk '{print $2","$3","$4","$5}' <<<"$last")
  page_pid=$!
}
stop_page() { kill "$page_pid"; wait "$page_pid" 2>/dev/null || true; }

# The whole page, joined row for row: the same pixels as the page the application draws,
# written by the same encoder.
start_page 1500
expect_eq "capture --scroll prints the file" "$(g capture --scroll --region "$viewport" -o "$test_home/long.png")" \
  "$test_home/long.png"
expect_eq "the joined image is the whole page" "$(png_size "$test_home/long.png")" "400x1500"
"$page_app" --rows 1500 --width 400 --save "$test_home/page.png"
g stitch "$test_home/page.png" -o "$test_home/page-again.png" >/dev/null
check "the joined image equals the page" cmp -s "$test_home/long.png" "$test_home/page-again.png"
stop_page

start_page 1500
# The window with its title bar: the bar stands still while the content moves, so the
# frames do not match and nothing is saved.
xdotool search --sync --pid "$page_pid" | head -1 | xargs xdotool windowactivate --sync 2>/dev/null || true
set +e; out=$(g capture --scroll --window -o "$test_home/window.png" 2>&1); rc=$?; set -e
expect_eq "a whole window: exit 1" "$rc" "1"
check "a whole window: the frames did not match" grep -q "The scrolled frames did not match" <<<"$out"
check "a whole window: nothing written" test ! -e "$test_home/window.png"
stop_page

# Esc stops a long run; the frames so far are saved.
start_page 20000
g capture --scroll --region "$viewport" -o "$test_home/stopped.png" >"$test_home/stopped.out" &
run=$!
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
check "the run starts" wait_until 20 grep -q "scroll: started, Esc stops" "$log"
sleep 1 # a few frames
xdotool key Escape
check "the stopped run ends" wait_until 10 sh -c "! kill -0 $run 2>/dev/null"
wait "$run" && rc=0 || rc=$?
expect_eq "the stopped run succeeds" "$rc" "0"
height=$(png_size "$test_home/stopped.png" | cut -dx -f2)
check "the stopped run saved more than one frame and less than the page ($height rows)" \
  test "$height" -gt 500 -a "$height" -lt 20000
check "the log says it was stopped" grep -q "scroll: .* frames, .*stopped" "$log"
stop_page

# glimso://scroll: pick the scroll area in the overlay; the joined page goes to the save
# folder.
start_page 1200
IFS=, read -r x y w h <<<"$viewport"
g open glimso://scroll
sleep 1.5
xdotool mousemove $((x + 10)) $((y + 10)) mousedown 1 mousemove $((x + 200)) $((y + 250)) \
  mousemove $((x + w - 10)) $((y + h - 10)) mouseup 1
check "the scrolling capture is saved into the save folder" wait_until 30 test -e "$folder/Shot 1.png"
sleep 0.5
size=$(png_size "$folder/Shot 1.png")
expect_eq "the pick's width" "${size%x*}" "$((w - 20))"
expect_eq "the page below the pick, joined" "${size#*x}" "$((1200 - 10 - 10))"
stop_page
finish
