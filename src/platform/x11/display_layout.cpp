/*
 * Turns the monitors reported by an X server into the display list, and converts rectangles
 * between root pixels and points. These are pure functions with no server calls, and both
 * conversions read a scale of zero or less as 1.
 */
#include "platform/x11/display_layout.h"

#include <algorithm>
#include <cmath>

namespace glimso {

Rect pointsFromPixels(const QRect& pixels, double scale)
{
    if (scale <= 0) scale = 1;
    return Rect(pixels.x() / scale, pixels.y() / scale, pixels.width() / scale,
                pixels.height() / scale);
}

QRect pixelsFromPoints(const Rect& points, double scale)
{
    if (points.isNull()) return {};
    if (scale <= 0) scale = 1;
    // Edges are rounded, not sizes, so neighbours still meet. At scale 1.5, points 0 to 1 and 1 to
    // 2 become pixels 0 to 2 and 2 to 3, without gap or overlap.
    const int x0 = static_cast<int>(std::lround(points.minX() * scale));
    const int y0 = static_cast<int>(std::lround(points.minY() * scale));
    const int x1 = static_cast<int>(std::lround(points.maxX() * scale));
    const int y1 = static_cast<int>(std::lround(points.maxY() * scale));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<X11Monitor> chooseMonitors(std::vector<X11Monitor> randr, std::vector<X11Monitor> xinerama)
{
    // On a tie RandR's list is kept.
    return xinerama.size() > randr.size() ? xinerama : randr;
}

std::vector<DisplayInfo> displaysFrom(const std::vector<X11Monitor>& monitors,
                                      const QRect& rootPixels, double scale)
{
    std::vector<X11Monitor> usable;
    for (const X11Monitor& m : monitors)
        if (m.pixels.width() > 0 && m.pixels.height() > 0) usable.push_back(m);
    if (usable.empty() && rootPixels.width() > 0 && rootPixels.height() > 0)
        usable.push_back({1, rootPixels, {}, true});

    // The main display first; the rest keep the server's order, which is stable.
    const auto mainIt = std::find_if(usable.begin(), usable.end(),
                                     [](const X11Monitor& m) { return m.primary; });
    // Height decides before the horizontal position: a monitor at (1920, 0) comes before one at
    // (0, 100).
    auto first = mainIt != usable.end()
        ? mainIt
        : std::min_element(usable.begin(), usable.end(), [](const auto& a, const auto& b) {
              return std::pair(a.pixels.y(), a.pixels.x()) < std::pair(b.pixels.y(), b.pixels.x());
          });
    // Rotating keeps the others in order: A, B, C with C first becomes C, A, B, where a swap would
    // give C, B, A. The check covers an empty list.
    if (first != usable.end()) std::rotate(usable.begin(), first, first + 1);

    std::vector<DisplayInfo> displays;
    for (size_t i = 0; i < usable.size(); ++i) {
        const X11Monitor& m = usable[i];
        // Primary follows from the position, so exactly one display has it even if the server
        // marked none or several.
        displays.push_back({m.id, pointsFromPixels(m.pixels, scale), scale > 0 ? scale : 1,
                            m.name, i == 0});
    }
    return displays;
}

} // namespace glimso
