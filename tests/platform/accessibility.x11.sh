# The AT-SPI accessibility service against real applications on the private session's
# accessibility bus: GTK 3's widget factory and a small Qt application of the tests.
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
command -v gtk3-widget-factory >/dev/null || { echo "gtk3-widget-factory is missing; run scripts/install-deps" >&2; exit 1; }
export GLIMSO_ACCESSIBILITY_TESTS=1
export GLIMSO_ACCESSIBLE_WIDGETS=${GLIMSO_ACCESSIBLE_WIDGETS:-$(dirname "$GLIMSO_X11_TESTS")/glimso_accessible_widgets}
exec "$GLIMSO_X11_TESTS" --gtest_filter='Accessibility*'
