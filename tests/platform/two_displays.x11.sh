# Two monitors side by side: a nested Xephyr server with two screens joined by Xinerama,
# inside the private session's Xvfb.
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
command -v Xephyr >/dev/null || { echo "Xephyr is missing; run scripts/install-deps" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/glimso-xephyr.XXXXXX")
Xephyr -displayfd 3 -screen 640x480 -screen 800x600 +xinerama -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xephyr.log" &
xephyr=$!
trap 'kill $xephyr 2>/dev/null; wait $xephyr 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xephyr.log" >&2; exit 1; }

DISPLAY=":$(head -n1 "$work/display")" GLIMSO_TWO_DISPLAYS=640x480,800x600 \
  "$GLIMSO_X11_TESTS" --gtest_filter='X11TwoDisplays.*'
