# What the Wayland desktops' scrolling-capture scripts share (sourced after common.sh and
# the desktop's input helpers, which give pointer_move):
#   g ARGS...                 runs Glimso's binary
#   start_glimso [ENV=V...]   a resident ($glimso), waited for; stop_glimso ends it
#   log_mark                  the log's length now; logged_since MARK TEXT: TEXT came after
#   png_size FILE             "WIDTHxHEIGHT"
#   start_page ROWS X Y       the Qt page of known rows ($page_pid); once its window is up,
#                             call page_viewport with a point of its window near its
#                             top-left corner (the desktop's window place): it sets
#                             $viewport to "X,Y,400,500", where its viewport lies, from
#                             where the page says the pointer is
#   last_pointer              the page's last "pointer X Y" line (X Y in its viewport)
#   same_as_page FILE ROWS    FILE has the pixels of the page's first ROWS rows, as Glimso
#                             writes them
#   scroll_lines NAME AREA    captures AREA ("X,Y,W,H") of a page of numbered lines alone,
#                             then scrolling, then alone again, and checks that the joined
#                             image reads every line once, in order, from the area's first
#                             line before to its last after (by OCR)
# The EXIT trap ends the resident and the applications in $apps.
command -v tesseract >/dev/null || { echo "tesseract is missing; run scripts/install-deps" >&2; exit 1; }
g() { "$GLIMSO_BIN" "$@"; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
page_app=${GLIMSO_SCROLLING_PAGE:-$(dirname "$GLIMSO_X11_TESTS")/glimso_scrolling_page}
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
log_mark() { if [ -f "$log" ]; then wc -l <"$log"; else echo 0; fi; }
logged_since() { tail -n +"$(($1 + 1))" "$log" 2>/dev/null | grep -q -- "$2"; }
folder=$test_home/shots
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false
g settings set snapToEdges false

apps=() glimso=
scrolling_stop() {
  local p
  for p in "${apps[@]}" $glimso; do kill "$p" 2>/dev/null || true; done
  for p in "${apps[@]}" $glimso; do wait "$p" 2>/dev/null || true; done
}
# (GNOME's scripts have no input tool, which brings the trap chaining.)
declare -F chain_exit_trap >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/input_fifo.sh"
chain_exit_trap scrolling_stop
start_glimso() {
  local mark
  mark=$(log_mark)
  env "$@" "$GLIMSO_BIN" 2>>"$test_home/glimso.err" &
  glimso=$!
  wait_until 15 logged_since "$mark" "launch Glimso" || { echo "FAIL: Glimso did not start" >&2; exit 1; }
}
stop_glimso() { kill $glimso 2>/dev/null; wait $glimso 2>/dev/null || true; glimso=; }
stop_app() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }

start_page() { # start_page ROWS [OPTIONS...]
  local rows=$1; shift
  "$page_app" --rows "$rows" --width 400 --height 500 --report-pointer "$@" >"$test_home/page.out" &
  page_pid=$!
  apps+=($page_pid)
}
last_pointer() { grep '^pointer ' "$test_home/page.out" | tail -n1; }
page_viewport() { # page_viewport X Y: a point of the page's window, 150 points inside it
  local x=$1 y=$2 px py
  pointer_move $((x + 150)) $((y + 150))
  wait_until 5 sh -c "grep -q '^pointer ' '$test_home/page.out'" || { echo "FAIL: the page never saw the pointer" >&2; exit 1; }
  read -r _ px py < <(last_pointer)
  viewport="$((x + 150 - px)),$((y + 150 - py)),400,500"
}
same_as_page() { # same_as_page FILE ROWS
  "$page_app" --rows "$2" --width 400 --save "$test_home/page-$2.png"
  g stitch "$test_home/page-$2.png" -o "$test_home/page-$2-again.png" >/dev/null
  cmp -s "$1" "$test_home/page-$2-again.png"
}

# The first and last lines an area shows may be cut, so they are left out.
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
scroll_lines() { # scroll_lines NAME X,Y,W,H
  g capture --region "$2" -o "$test_home/$1-before.png" >/dev/null
  check "$1: the capture succeeds" g capture --scroll --region "$2" -o "$test_home/$1.png"
  g capture --region "$2" -o "$test_home/$1-after.png" >/dev/null
  check "$1: every line once, in order, to the page's end" \
    lines_follow "$test_home/$1.png" "$test_home/$1-before.png" "$test_home/$1-after.png"
}
