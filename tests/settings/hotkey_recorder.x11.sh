# The shortcut recorder against the real X server of the private session: conflicts with
# other clients' grabs and the keyboard grab while recording.
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
exec "$GLIMSO_X11_TESTS" --gtest_filter='RecorderOnX11.*'
