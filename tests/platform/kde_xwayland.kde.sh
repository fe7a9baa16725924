# session: --xwayland
# Glimso on KWin's XWayland (DISPLAY set, no Wayland display named, as from an X-only
# launcher; and GLIMSO_PLATFORM=x11): the X server shows only its own clients, so the screen
# comes from KWin, with spectacle's pixels of the Wayland windows too; never a black
# picture. The overlay on XWayland picks a drawn rectangle with the same pixels.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/kde.sh"
: "${DISPLAY:?the session has XWayland}"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"
export HOME=$GLIMSO_KDE_HOME
out=$test_home/out
mkdir -p "$out"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
count_logged() { grep -c -- "$1" "$log" 2>/dev/null || true; }
same_pixels() { "$GLIMSO_IMAGE_COMPARE" "$@" >&2; }
# Glimso as an X client alone.
gx() { env -u WAYLAND_DISPLAY "$GLIMSO_BIN" "$@"; }
cap() { gx capture "$@" >/dev/null; }
folder=$test_home/shots
gx settings set saveFolder "$folder"
gx settings set fileNameTemplate 'Shot {id}'
gx settings set playSound false
gx settings set snapToEdges false
trust_glimso

# A Wayland window, which the X server does not show, beside an X one, which it does.
GDK_BACKEND=wayland /usr/bin/python3 "$GLIMSO_TESTS/harness/still_window.py" 800 600 "A Wayland window" \
  >/dev/null 2>&1 &
demo=$!
xterm -geometry 40x8+40+40 -bg white -fg black -e sh -c 'echo "An X window"; sleep 600' >/dev/null 2>&1 &
xwindow=$!
glimso=
trap 'kill $demo $xwindow $glimso 2>/dev/null; kde_input_stop; wait 2>/dev/null; rm -rf "$test_home"' EXIT
windows_up() { [ "$(kwin_eval 'out(workspace.clientList().length);')" -ge 2 ]; }
check "the windows are up" wait_until 15 windows_up
read -r wx wy ww wh < <(window_rect glimso-still)

n=0
for how in "automatic" "GLIMSO_PLATFORM=x11"; do
  n=$((n + 1))
  # env runs Glimso in its own place, so that $! is Glimso's.
  if [ "$how" = automatic ]; then
    env -u WAYLAND_DISPLAY "$GLIMSO_BIN" 2>>"$out/glimso.err" &
  else
    env -u WAYLAND_DISPLAY GLIMSO_PLATFORM=x11 "$GLIMSO_BIN" 2>>"$out/glimso.err" &
  fi
  glimso=$!
  check "$how: the resident starts" wait_until 20 sh -c "[ \$(grep -c 'launch Glimso' '$log' 2>/dev/null) -ge $n ]"
  check "$how: it knows XWayland" logged "\[app\] platform xwayland"
  kwin_lets() { cap --screen 0 -o "$out/probe.png" && ! grep -E 'KWin refused|KWin lets' "$log" | tail -1 | grep -q refused; }
  check "$how: KWin lets it capture" wait_until 20 kwin_lets
  pointer_move $((wx + ww / 2)) $((wy + wh / 2))
  spectacle -b -n -f -o "$out/spectacle$n.png" >/dev/null 2>&1
  check "$how: the screen is captured" cap --screen 0 -o "$out/s$n.png"
  check "$how: with spectacle's pixels, not black" same_pixels "$out/s$n.png" "$out/spectacle$n.png"
  check "$how: a region is captured" cap --region 30,60,300,200 -o "$out/r$n.png"
  check "$how: with spectacle's pixels there" same_pixels "$out/r$n.png" "$out/spectacle$n.png" 30 60 300 200
  check "$how: KWin is asked once for a screen it does not know" test "$(count_logged 'KWin has no screen named XWAYLAND0')" = $n
  check "$how: and not again" sh -c "! grep -q 'Invalid screen' '$log'"

  # The overlay, an X window here, over the Wayland window.
  gx open glimso://capture
  check "$how: the overlay is shown" wait_until 10 sh -c "[ \$(grep -c 'overlays after' '$log') -ge $n ]"
  # It bypasses the window manager, so KWin never gives it the focus; that it has the
  # pointer shows once a move off the windows there makes the screen the pick.
  off_window() {
    pointer_move $((wx / 2)) $((wy + wh / 2 + n))
    [ "$(count_logged "auto-pick #0 screen .* cursor $((wx / 2)),$((wy + wh / 2 + n));")" -ge 1 ]
  }
  check "$how: the overlay follows the pointer" wait_until 10 off_window
  check "$how: the Wayland window is a candidate" \
    wait_until 10 logged "  #[0-9]* window Window · glimso-still $wx,$wy ${ww}x$wh"
  pointer_drag $((wx + 20)) $((wy + 30)) $((wx + 420)) $((wy + 330))
  check "$how: the drawn rectangle is saved" wait_until 10 test -f "$folder/Shot $n.png"
  check "$how: with spectacle's pixels" same_pixels "$folder/Shot $n.png" "$out/spectacle$n.png" \
    $((wx + 20)) $((wy + 30)) 400 300
  kill $glimso; wait $glimso 2>/dev/null || true; glimso=
done
check "nothing is left in ~/Pictures" test -z "$(ls -A "$HOME/Pictures")"
finish
