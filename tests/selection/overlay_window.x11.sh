# The overlay window over the private session's real screen: it covers the screen,
# follows the pointer, ends on Esc and gives the keyboard and pointer back.
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
command -v xdotool >/dev/null || { echo "xdotool is missing; run scripts/install-deps" >&2; exit 1; }
exec "$GLIMSO_X11_TESTS" --gtest_filter='OverlayWindowX11.*'
