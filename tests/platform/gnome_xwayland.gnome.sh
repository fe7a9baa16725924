# session: --xwayland
# Glimso on GNOME's XWayland (DISPLAY set, no Wayland display named, as from an X-only
# launcher, and GLIMSO_PLATFORM=x11): the X server shows only its own clients, so the
# screen comes through the portal, with gnome-screenshot's pixels; never a black picture.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
: "${DISPLAY:?the session has XWayland}"
log=$XDG_DATA_HOME/Glimso/Logs/glimso.log
logged() { grep -q -- "$1" "$log" 2>/dev/null; }
launches() { grep -c 'launch Glimso' "$log" 2>/dev/null || true; }
out=$test_home/out
mkdir -p "$out"
"$GLIMSO_BIN" settings set playSound false >/dev/null

foot --override=colors.background=f4f1e8 --override=colors.foreground=000000 -f "Liberation Mono:size=16" \
  sh -c 'printf "XWayland sees only its own\n"; sleep 600' >/dev/null 2>&1 &
term=$!
glimso=
trap 'kill $term $glimso 2>/dev/null; wait 2>/dev/null; rm -rf "$test_home"' EXIT

n=0
for how in "automatic" "GLIMSO_PLATFORM=x11"; do
  n=$((n + 1))
  if [ "$how" = automatic ]; then
    env -u WAYLAND_DISPLAY "$GLIMSO_BIN" 2>>"$out/glimso.err" &
  else
    env -u WAYLAND_DISPLAY GLIMSO_PLATFORM=x11 "$GLIMSO_BIN" 2>>"$out/glimso.err" &
  fi
  glimso=$!
  check "$how: the resident starts" wait_until 20 sh -c "[ \$(grep -c 'launch Glimso' '$log' 2>/dev/null) -ge $n ]"
  check "$how: it knows XWayland" logged "\[app\] platform xwayland"
  remember_desktop
  check "$how: the screen is captured" env -u WAYLAND_DISPLAY "$GLIMSO_BIN" capture --screen 0 -o "$out/s$n.png"
  check "$how: with the desktop's pixels, not black" like_desktop "$out/s$n.png"
  check "$how: a region is captured" env -u WAYLAND_DISPLAY "$GLIMSO_BIN" capture --region 30,60,300,200 -o "$out/r$n.png"
  check "$how: with the desktop's pixels there" like_desktop "$out/r$n.png" 30 60 300 200
  kill $glimso; wait $glimso 2>/dev/null || true; glimso=
done
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"
finish
