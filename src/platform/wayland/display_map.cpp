#include "platform/wayland/display_map.h"

#include <cmath>

namespace glimso::DisplayMap {

namespace {

bool near(double a, double b) { return std::abs(a - b) <= 1; }

} // namespace

Mapped map(const Screen& screen)
{
    const Rect& g = screen.geometry;
    const double ratio = screen.ratio > 0 && std::isfinite(screen.ratio) ? screen.ratio : 1;
    Mapped mapped{g, g, ratio};
    if (!screen.pixels.isValid() || screen.pixels.isEmpty() || g.isEmpty()) return mapped;
    if (ratio > 1 && near(g.width(), screen.pixels.width()) && near(g.height(), screen.pixels.height())) {
        // Laid out in pixels: the surfaces on it are the pixels divided by the ratio, which
        // is then the output's whole-number scale.
        mapped.points = Rect(g.minX(), g.minY(), std::floor(g.width() / ratio), std::floor(g.height() / ratio));
        return mapped;
    }
    // Laid out in points: the pixels say the true scale.
    mapped.scale = screen.pixels.width() / g.width();
    return mapped;
}

Rect toLayout(const Mapped& display, const Rect& points)
{
    if (display.points.isEmpty()) return points;
    const double kx = display.layout.width() / display.points.width();
    const double ky = display.layout.height() / display.points.height();
    return Rect(display.layout.minX() + (points.minX() - display.points.minX()) * kx,
                display.layout.minY() + (points.minY() - display.points.minY()) * ky, points.width() * kx,
                points.height() * ky);
}

} // namespace glimso::DisplayMap
