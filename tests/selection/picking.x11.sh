# The detector, the menu shots and the clean capture against real windows and GTK's
# widget factory on the private session's accessibility bus.
set -euo pipefail
: "${GLIMSO_X11_TESTS:?GLIMSO_X11_TESTS must point at the glimso_x11_tests binary}"
for tool in gtk3-widget-factory xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing; run scripts/install-deps" >&2; exit 1; }
done
export GLIMSO_PICKING_TESTS=1
exec "$GLIMSO_X11_TESTS" --gtest_filter='PickingX11.*'
