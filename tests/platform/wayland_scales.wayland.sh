# Every scale on sway: at 1, 1.25, 1.5 and 2 (Qt rounds the fractions up to a ratio of 2)
# a screen capture and a region capture, from the compositor's copy and through the
# portal, have grim's pixels at the output's own size.
source "$GLIMSO_TESTS/harness/common.sh"
: "${GLIMSO_IMAGE_COMPARE:?GLIMSO_IMAGE_COMPARE must point at the image comparer}"
source "$GLIMSO_TESTS/harness/scales.sh"
show_text "Every scale keeps its pixels"

for capture in compositor portal; do
  if [ $capture = portal ]; then export GLIMSO_WAYLAND_CAPTURE=portal; fi
  swaymsg -q output HEADLESS-1 scale 1
  "$GLIMSO_BIN" 2>>"$out/glimso.err" &
  glimso=$!
  check "$capture: the resident starts" wait_until 20 logged "\[app\] launch Glimso"
  for case in "1 1920x1080" "1.25 1536x864" "1.5 1280x720" "2 960x540"; do
    read -r scale points <<<"$case"
    swaymsg -q output HEADLESS-1 scale "$scale"
    check "$capture at $scale: Glimso sees $points points" \
      wait_until 20 sees_displays "HEADLESS-1 0,0 $points at $scale (laid out 0,0 $points)"
    grim "$out/grim.png"
    check "$capture at $scale: the screen is captured" g capture --screen 0 -o "$out/s.png" 2>&1
    expect_eq "$capture at $scale: in the output's pixels" "$(png_size "$out/s.png")" "1920x1080"
    check "$capture at $scale: with grim's pixels" "$GLIMSO_IMAGE_COMPARE" "$out/s.png" "$out/grim.png"
    px() { python3 -c "print(int($1 * $scale))"; }
    check "$capture at $scale: a region is captured" g capture --region 40,40,200,100 -o "$out/r.png"
    check "$capture at $scale: with grim's pixels there" \
      "$GLIMSO_IMAGE_COMPARE" "$out/r.png" "$out/grim.png" $(px 40) $(px 40) $(px 200) $(px 100)
  done
  kill $glimso; wait $glimso 2>/dev/null || true; glimso=
  rm -f "$log"
done
finish
