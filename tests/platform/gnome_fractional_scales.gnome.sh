# session: --fractional
# GNOME with fractional scaling lays its monitors out in points, and Qt rounds a scale of
# 1.25 or 1.5 up to a ratio of 2: captures at 1.25 and 1.5 have gnome-screenshot's pixels
# at the monitor's own size, not upscaled to twice its points.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
source "$GLIMSO_TESTS/harness/scales.sh"

show_text "Fractions keep their pixels"
"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"

for case in "1.25 1536x864" "1.5 1280x720" "2 960x540"; do
  read -r scale points <<<"$case"
  check "mutter takes scale $scale" set_scales "$scale"
  check "Glimso sees $points points at $scale" wait_until 20 sees_displays "Meta-0 0,0 $points at $scale (laid out 0,0 $points)"
  remember_desktop
  check "at $scale: the screen is captured" g capture --screen 0 -o "$out/s.png"
  expect_eq "at $scale: in the monitor's pixels" "$(png_size "$out/s.png")" "1920x1080"
  check "at $scale: with the desktop's pixels" like_desktop "$out/s.png"
  # 200x100 points from (40,40): its pixels are the points times the scale.
  px() { python3 -c "print(int($1 * $scale))"; }
  check "at $scale: a region is captured" g capture --region 40,40,200,100 -o "$out/r.png"
  check "at $scale: with the desktop's pixels there" like_desktop "$out/r.png" $(px 40) $(px 40) $(px 200) $(px 100)
done
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"

kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
