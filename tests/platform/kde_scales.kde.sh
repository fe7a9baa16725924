# session: --outputs 2
# Glimso on KWin with two outputs at scales 1, 1.5 and 2 (KWin lays its outputs out in
# points): each screen, a region on each and a rectangle drawn in the overlay on the second
# one have spectacle's pixels of that monitor, at the monitor's own pixel size; the window
# under the pointer is a candidate at its place in points.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"
export HOME=$GLIMSO_KDE_HOME
out=$test_home/out
mkdir -p "$out"
g() { "$GLIMSO_BIN" "$@"; }
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
png_size() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print('%dx%d' % struct.unpack('>II', d[16:24]))" "$1"; }
same_pixels() { "$GLIMSO_IMAGE_COMPARE" "$@" >&2; }
cap() { g capture "$@" >/dev/null; }
quietly_same() { "$GLIMSO_IMAGE_COMPARE" "$@" >/dev/null; }
folder=$test_home/shots
g settings set saveFolder "$folder"
g settings set fileNameTemplate 'Shot {id}'
g settings set playSound false
g settings set snapToEdges false
trust_glimso

# A window on each monitor, for the pictures to have something in them.
still() { GDK_BACKEND=wayland /usr/bin/python3 "$GLIMSO_TESTS/harness/still_window.py" 500 300 "$1" >/dev/null 2>&1 & }
still "Left at every scale"
left=$!
still "Right at every scale"
right=$!
glimso=
trap 'kill $left $right $glimso 2>/dev/null; kde_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
windows_up() { [ "$(kwin_eval 'out(workspace.clientList().length);')" -ge 2 ]; }
check "the windows are up" wait_until 15 windows_up

"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 15 logged "launch Glimso"
last_kwin_word() { grep -E 'KWin refused|KWin lets' "$log" | tail -1; }
kwin_trusts_glimso() { g capture --screen 0 -o "$out/probe.png" && ! last_kwin_word | grep -q refused; }
check "KWin lets Glimso capture" wait_until 20 kwin_trusts_glimso

# Moves window PID to X,Y (points) and succeeds once KWin has it there.
place() { # PID X Y
  kwin_eval "var all = workspace.clientList(); for (var i = 0; i < all.length; ++i) if (all[i].pid == $1)
    all[i].frameGeometry = {x: $2, y: $3, width: 500, height: 300};" >/dev/null
  [ -n "$(kwin_eval "var all = workspace.clientList(); for (var i = 0; i < all.length; ++i) if (all[i].pid == $1 &&
    all[i].frameGeometry.x == $2 && all[i].frameGeometry.y == $3) out('there');")" ]
}
# Glimso's last line about its displays, read afresh at a capture.
sees_displays() { # EXPECTED
  g capture --screen 0 -o "$out/probe.png" >/dev/null 2>&1
  [ "$(grep -o 'displays: .*' "$log" | tail -1)" = "displays: $1" ]
}
# spectacle's picture of the monitor under the pointer, once two in a row agree (windows
# redraw for a while after a new scale).
reference() { # X Y FILE: a point on the monitor
  pointer_move "$1" "$2"
  spectacle -b -n -m -o "$3.before" >/dev/null 2>&1
  steady() { spectacle -b -n -m -o "$3" >/dev/null 2>&1 && quietly_same "$3" "$3.before" || { mv "$3" "$3.before"; false; }; }
  wait_until 10 steady "$@"
}

set_outputs() { kscreen-doctor "$@" >/dev/null 2>&1; }
shots=0
at_scales() { # S0 S1
  local s0=$1 s1=$2 w0 h0 w1 h1 what="at $1 and $2"
  w0=$(python3 -c "print(round(1920 / $s0))") h0=$(python3 -c "print(round(1080 / $s0))")
  w1=$(python3 -c "print(round(1920 / $s1))") h1=$(python3 -c "print(round(1080 / $s1))")
  px() { python3 -c "import sys; print(' '.join(str(round(float(v) * $1)) for v in sys.argv[2:]))" "$@"; }
  # The second output right of the first, as the desktop's settings place it.
  check "$what: KWin takes the scales" set_outputs "output.Virtual-0.scale.$s0" "output.Virtual-1.scale.$s1" \
    "output.Virtual-1.position.$w0,0"
  check "$what: Glimso sees them" wait_until 20 sees_displays \
    "Virtual-0 0,0 ${w0}x$h0 at $s0 (laid out 0,0 ${w0}x$h0) Virtual-1 $w0,0 ${w1}x$h1 at $s1 (laid out $w0,0 ${w1}x$h1)"
  check "$what: the left window is placed" wait_until 10 place $left 20 20
  check "$what: the right window is placed" wait_until 10 place $right $((w0 + 40)) 30
  check "$what: spectacle pictures the left monitor" reference 300 300 "$out/m0.png"
  check "$what: and the right one" reference $((w0 + 300)) 300 "$out/m1.png"

  check "$what: screen 0 is captured" cap --screen 0 -o "$out/s0.png"
  check "$what: with spectacle's pixels, at 1920x1080" same_pixels "$out/s0.png" "$out/m0.png"
  check "$what: screen 1 is captured" cap --screen 1 -o "$out/s1.png"
  check "$what: with spectacle's pixels, at 1920x1080" same_pixels "$out/s1.png" "$out/m1.png"
  check "$what: a region on screen 0" cap --region 30,40,200,100 -o "$out/r0.png"
  check "$what: has the pixels there" same_pixels "$out/r0.png" "$out/m0.png" $(px "$s0" 30 40 200 100)
  check "$what: a region on screen 1" cap --region $((w0 + 50)),60,300,150 -o "$out/r1.png"
  check "$what: has the pixels there" same_pixels "$out/r1.png" "$out/m1.png" $(px "$s1" 50 60 300 150)

  # A rectangle drawn on the second monitor.
  g open glimso://capture
  overlay_up() { [ "$(count_logged 'overlays after')" -gt $shots ] && app_has_focus glimso; }
  check "$what: the overlay is shown" wait_until 10 overlay_up
  pointer_move $((w0 + 200)) 200
  check "$what: the window there is a candidate" \
    wait_until 10 logged "  #[0-9]* window Window · glimso-still $((w0 + 40)),30 500x300"
  pointer_drag $((w0 + 60)) 50 $((w0 + 360)) 250
  shots=$((shots + 1))
  check "$what: the drawn rectangle is saved" wait_until 10 test -f "$folder/Shot $shots.png"
  check "$what: at the monitor's density" test "$(png_size "$folder/Shot $shots.png")" = "$(px "$s1" 300 200 | tr ' ' x)"
  check "$what: with spectacle's pixels" same_pixels "$folder/Shot $shots.png" "$out/m1.png" $(px "$s1" 60 50 300 200)
}
at_scales 1.5 1
at_scales 1 2
at_scales 2 1.5
check "nothing is left in ~/Pictures" test -z "$(ls -A "$HOME/Pictures")"

kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
