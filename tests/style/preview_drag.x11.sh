# Dragging a capture out of the floating preview into a GTK application delivers the saved
# file's path; a drag held past the automatic dismissal keeps the preview until it ends and
# leaves Glimso running, and a drag released where nothing takes it keeps the preview for
# another drag.
source "$GLIMSO_TESTS/harness/common.sh"
g() { "$GLIMSO_BIN" "$@"; }

g settings set saveFolder "$test_home/shots"
g settings set showPreview true

drops=$test_home/drops.txt
: >"$drops"
NO_AT_BRIDGE=1 /usr/bin/python3 "$GLIMSO_TESTS/harness/drop_target.py" "Drop target" 100 100 500 400 >"$drops" &
receiver=$!
trap 'kill $receiver $(instance_pids) 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT
target=$(xdotool search --sync --name '^Drop target$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$target")"
tx=$((X + WIDTH / 2)) ty=$((Y + HEIGHT / 2))
# Somewhere on the desktop that takes no drops, left of the preview.
ex=1300 ey=700

preview_window() { glimso_window preview; }
preview_shown() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
preview_gone() { ! preview_shown "$1"; }
glimso_running() { [ -n "$(instance_pids)" ]; }
drops_received() { [ "$(wc -l <"$drops")" -ge "$1" ]; }
# The local path of a file URI.
uri_path() { /usr/bin/python3 -c 'import sys, urllib.parse as u; print(u.unquote(u.urlsplit(sys.argv[1]).path))' "$1"; }

# Takes a capture and waits for its preview; sets path and preview.
capture() {
  xdotool mousemove 50 300
  path=$(g capture --region 10,20,400,225)
  wait_until 5 preview_window
  preview=$(preview_window)
}
# Presses on the middle of the preview and moves in steps to ($1, $2), keeping the button
# down: the drop target answers each step, as under a hand.
drag_to() {
  local x=$1 y=$2 i sx sy
  eval "$(xdotool getwindowgeometry --shell "$preview")"
  sx=$((X + WIDTH / 2)) sy=$((Y + HEIGHT / 2))
  xdotool mousemove $sx $sy sleep 0.3 mousedown 1 sleep 0.1 mousemove $((sx - 8)) $((sy - 8)) sleep 0.2
  for i in $(seq 10); do
    xdotool mousemove $((sx + (x - sx) * i / 10)) $((sy + (y - sy) * i / 10)) sleep 0.05
  done
  xdotool sleep 0.3 mousemove $((x + 2)) $((y + 2)) sleep 0.3 mousemove $x $y sleep 0.3
}
release() { xdotool mouseup 1; }
# Checks that drop number $1 delivered the file saved at $path, which exists.
expect_drop() {
  check "drop $1 reaches the GTK window" wait_until 10 drops_received "$1"
  local uri
  uri=$(sed -n "${1}p" "$drops")
  expect_eq "drop $1 gives the saved file" "$(uri_path "$uri")" "$path"
  check "the dropped file $1 exists" test -f "$(uri_path "$uri")"
}

# A plain drag and drop.
capture
check "the first capture is saved" test -f "$path"
drag_to $tx $ty
release
expect_drop 1
check "a drop dismisses the preview" wait_until 5 preview_gone "$preview"

# Held over the receiver for longer than the three seconds the preview has once the pointer
# has left it.
capture
drag_to $tx $ty
sleep 4
check "the preview stays while its drag is held" preview_shown "$preview"
release
expect_drop 2
check "Glimso survives a drag held past the dismissal" glimso_running
check "the held drop then dismisses the preview" wait_until 5 preview_gone "$preview"

# Released where nothing takes a drop, after as long a hold: the preview stays, and the
# next drag from it is a drag of its own that drops.
capture
drag_to $ex $ey
sleep 4
release
sleep 0.5
check "a drag without a drop keeps the preview" preview_shown "$preview"
drag_to $tx $ty
release
expect_drop 3
check "Glimso survives both drags" glimso_running
expect_eq "each drop arrived once" "$(wc -l <"$drops")" "3"
finish
