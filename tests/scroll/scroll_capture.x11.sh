# The scroll driver against real applications (the C++ checks live in
# scroll_capture_x11test.cpp).
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
command -v xterm >/dev/null || { echo "xterm is missing; run scripts/install-deps" >&2; exit 1; }
exec "$GLIMSO_X11_TESTS" --gtest_filter='ScrollX11.*'
