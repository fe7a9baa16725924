#pragma once

#include "core/geometry.h"
#include "settings/setting_enums.h"

#include <optional>

namespace glimso {

// The overlay's pick with the size lock applied, kept inside `bounds` and made integral.
// `sameAsLast` uses `lastSize` when it is at least 2 × 2 points; the ratio locks grow the
// pick to the ratio (never shrink it), no larger than the bounds. A pick with a zero side
// is returned as it is.
Rect applySizeLock(const Rect& pick, SizeLock lock, const std::optional<Size>& lastSize,
                   const Rect& bounds);

} // namespace glimso
