#include "selection/size_lock.h"

#include "core/region_math.h"

namespace glimso {

namespace {

std::optional<double> ratioOf(SizeLock lock)
{
    switch (lock) {
    case SizeLock::r16x9: return 16.0 / 9.0;
    case SizeLock::r4x3: return 4.0 / 3.0;
    case SizeLock::r1x1: return 1.0;
    case SizeLock::off:
    case SizeLock::sameAsLast: break;
    }
    return std::nullopt;
}

} // namespace

Rect applySizeLock(const Rect& pick, SizeLock lock, const std::optional<Size>& lastSize,
                   const Rect& bounds)
{
    if (lock == SizeLock::sameAsLast) {
        // Written so that a NaN size is ignored too.
        if (lastSize && lastSize->width >= 2 && lastSize->height >= 2)
            return RegionMath::place(*lastSize, pick, bounds);
        return pick;
    }
    const auto ratio = ratioOf(lock);
    if (!ratio || pick.isNull()) return pick;
    const double w = pick.width();
    const double h = pick.height();
    if (!(w > 0 && h > 0)) return pick;

    // Grow the short side to the ratio, then fit the larger dimension into the display.
    Size size = w / h < *ratio ? Size{h * *ratio, h} : Size{w, w / *ratio};
    if (size.width > bounds.width()) size = {bounds.width(), bounds.width() / *ratio};
    if (size.height > bounds.height()) size = {*ratio * bounds.height(), bounds.height()};
    return RegionMath::place(size, pick, bounds);
}

} // namespace glimso
