# `glimso capture …` as a script uses it: the running Glimso takes the capture (one is
# started when none runs) and the command prints the written file.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
magic() { head -c 4 "$1" | od -An -tx1 | tr -d ' \n'; }

# The settings, set before anything starts the running instance.
folder=$test_home/shots
out_dir=$test_home/out
mkdir -p "$out_dir"
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')

xterm -geometry 80x24+200+150 &
term=$!
glimso=
trap 'kill $term $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

# Refused arguments exit 2, start nothing and write nothing.
for bad in "--delay 61" "--window --last" "--region 0,0,0,5" "--screen -1" "-o $out_dir/a.gif" "stray"; do
  set +e; err=$(g capture $bad 2>&1 >/dev/null); rc=$?; set -e
  expect_eq "capture $bad exits 2" "$rc" "2"
  check "capture $bad says why" grep -q "^glimso: " <<<"$err"
done
expect_eq "refused captures start no Glimso" "$(instance_pids)" ""
expect_eq "refused captures write nothing" "$(ls -A "$out_dir")" ""

# With no Glimso running, the command starts one, which takes the capture.
expect_eq "the first capture prints its -o file" "$(g capture --screen 0 -o "$out_dir/a.png")" "$out_dir/a.png"
glimso=$(instance_pids)
check "a Glimso was started and keeps running" test -n "$glimso"
expect_eq "a screen capture has the screen's size" "$(png_size "$out_dir/a.png")" "$screen"

# Later captures reach the same Glimso.
expect_eq "a region capture is saved into the save folder" \
  "$(g capture --region 10,20,300,200)" "$folder/Shot 1.png"
expect_eq "it has the region's size" "$(png_size "$folder/Shot 1.png")" "300x200"
# The running Glimso owns the copy, so it outlives the command that asked for it.
xclip -selection clipboard -t image/png -o >"$out_dir/clip.png"
expect_eq "the clipboard holds the capture after the command has exited" "$(png_size "$out_dir/clip.png")" "300x200"
rm -f "$out_dir/clip.png"
expect_eq "a relative -o is taken against the current folder" \
  "$(cd "$out_dir" && g capture --region 0,0,50,40 -o ./b.jpg)" "$out_dir/b.jpg"
expect_eq "its extension picks the format" "$(magic "$out_dir/b.jpg" | cut -c1-6)" "ffd8ff"

# The active window, the xterm, with its title bar and borders as the window manager
# draws them.
window=$(xdotool search --sync --pid $term | head -1)
xdotool windowactivate --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2)
path=$(g capture --window)
check "a window capture is saved into the save folder ($path)" test -f "$path"
expect_eq "it has the framed window's size" "$(png_size "$path")" \
  "$((WIDTH + left + right))x$((HEIGHT + top + bottom))"

# A failed capture says why and exits 1.
set +e; err=$(g capture --screen 7 2>&1 >/dev/null); rc=$?; set -e
expect_eq "a screen that does not exist exits 1" "$rc" "1"
check "and says so ($err)" grep -q "^glimso: " <<<"$err"

expect_eq "one Glimso did all of it" "$(instance_pids)" "$glimso"
finish
