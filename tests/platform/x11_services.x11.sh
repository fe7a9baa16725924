# The X11 screen, window, input and hot-key services against the real X server of the
# private session (the C++ checks live in *_x11test.cpp).
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
exec "$GLIMSO_X11_TESTS" --gtest_filter='X11Services.*:X11HotKeys.*'
