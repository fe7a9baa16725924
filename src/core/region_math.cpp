/*
 * Plain rectangle arithmetic without shared state: comparing edges, choosing the largest overlap
 * and fitting a size inside bounds.
 */
#include "core/region_math.h"

#include <algorithm>
#include <cmath>

namespace glimso::RegionMath {

bool nearlySame(const Rect& a, const Rect& b, double tolerance)
{
    // A null rectangle matches nothing here, not even another null one, unlike Rect's own ==.
    if (a.isNull() || b.isNull()) return false;
    const double diffs[] = {a.minX() - b.minX(), a.minY() - b.minY(), a.maxX() - b.maxX(),
                            a.maxY() - b.maxY()};
    // Written so that a NaN anywhere makes the answer false.
    return std::all_of(std::begin(diffs), std::end(diffs),
                       [&](double d) { return std::fabs(d) <= tolerance; });
}

std::optional<std::size_t> bestDisplay(const Rect& r, const std::vector<Rect>& among)
{
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t i = 0; i < among.size(); ++i) {
        const Rect overlap = among[i].intersected(r);
        if (overlap.isNull()) continue;
        const double score = overlap.width() * overlap.height();
        // The strict comparison against a start of 0 keeps the earlier index on a tie and passes
        // over rectangles that only touch.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

Rect place(Size size, const Rect& c, const Rect& bounds)
{
    const double w = std::min(size.width, bounds.width());
    const double h = std::min(size.height, bounds.height());
    double x = c.midX() - w / 2;
    double y = c.midY() - h / 2;
    // With bounds from 0 to 1000, a width of 400 centred on 100 starts at -100 and is moved to 0.
    // Since w is cut to the bounds first, the upper limit never falls below minX.
    x = std::min(std::max(x, bounds.minX()), bounds.maxX() - w);
    y = std::min(std::max(y, bounds.minY()), bounds.maxY() - h);
    return Rect(x, y, w, h).integral();
}

} // namespace glimso::RegionMath
