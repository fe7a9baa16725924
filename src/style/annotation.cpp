/*
 * Tests the five numbers that place and size a mark; its colour goes unchecked.
 */
#include "style/annotation.h"

#include <cmath>

namespace glimso {

bool isFinite(const Annotation& a)
{
    return std::isfinite(a.start.x) && std::isfinite(a.start.y) && std::isfinite(a.end.x)
        && std::isfinite(a.end.y) && std::isfinite(a.size);
}

} // namespace glimso
