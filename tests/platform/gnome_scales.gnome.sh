# session: --monitor 1920x1080 --monitor 2560x1440
# GNOME lays its monitors out in pixels (without fractional scaling): at scale 2 a monitor's
# surfaces are half its pixels, and Qt reports its pixels as its size. Captures of each
# monitor and of regions on it, at scales 1 and 2 and with two monitors at different
# scales, have gnome-screenshot's pixels at the monitor's own size.
source "$GLIMSO_TESTS/harness/common.sh"
source "$GLIMSO_TESTS/harness/gnome.sh"
source "$GLIMSO_TESTS/harness/scales.sh"

show_text "Every scale keeps its pixels"
"$GLIMSO_BIN" 2>"$out/glimso.err" &
glimso=$!
check "the resident starts" wait_until 20 logged "\[app\] launch Glimso"

# scales S0 S1, then what Glimso must make of them: its display line for each monitor.
at_scales() { # S0 S1 EXPECTED-DISPLAYS-LINE
  check "mutter takes scales $1 and $2" set_scales "$1" "$2"
  check "Glimso sees them: $3" wait_until 20 sees_displays "$3"
}
# Captures of both screens and of a region on each (in points), against the desktop's
# picture (in pixels).
captures_match() { # WHAT S0 S1
  local what=$1 s0=$2 s1=$3
  remember_desktop
  check "$what: screen 0 is captured" g capture --screen 0 -o "$out/s0.png"
  check "$what: with the desktop's pixels, at 1920x1080" like_desktop "$out/s0.png" 0 0 1920 1080
  check "$what: screen 1 is captured" g capture --screen 1 -o "$out/s1.png"
  check "$what: with the desktop's pixels, at 2560x1440" like_desktop "$out/s1.png" 1920 0 2560 1440
  check "$what: a region on screen 0" g capture --region 50,40,200,100 -o "$out/r0.png"
  check "$what: has the pixels there" like_desktop "$out/r0.png" $((50 * s0)) $((40 * s0)) $((200 * s0)) $((100 * s0))
  # Screen 1 keeps its place in the layout, 1920 from the left, and counts points from there.
  check "$what: a region on screen 1" g capture --region 1950,20,300,150 -o "$out/r1.png"
  check "$what: has the pixels there" like_desktop "$out/r1.png" $((1920 + 30 * s1)) $((20 * s1)) $((300 * s1)) \
    $((150 * s1))
}
at_scales 1 1 "Meta-0 0,0 1920x1080 at 1 (laid out 0,0 1920x1080) Meta-1 1920,0 2560x1440 at 1 (laid out 1920,0 2560x1440)"
captures_match "both at 1" 1 1
at_scales 1 2 "Meta-0 0,0 1920x1080 at 1 (laid out 0,0 1920x1080) Meta-1 1920,0 1280x720 at 2 (laid out 1920,0 2560x1440)"
captures_match "1 and 2" 1 2
at_scales 2 1 "Meta-0 0,0 960x540 at 2 (laid out 0,0 1920x1080) Meta-1 1920,0 2560x1440 at 1 (laid out 1920,0 2560x1440)"
captures_match "2 and 1" 2 1
expect_eq "nothing is left in ~/Pictures" "$(pictures_left)" "0"

kill $glimso; wait $glimso 2>/dev/null || true; glimso=
finish
