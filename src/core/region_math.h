#pragma once

#include "core/geometry.h"

#include <optional>
#include <vector>

// Rectangle rules shared by the recapture, the screen grabber and the overlay.
namespace glimso::RegionMath {

// Whether every edge of a is within `tolerance` of the same edge of b.
bool nearlySame(const Rect& a, const Rect& b, double tolerance);

// The rectangle that overlaps r with the largest area (the earlier one on a tie), or
// nothing when none overlaps with a positive area.
std::optional<std::size_t> bestDisplay(const Rect& r, const std::vector<Rect>& among);

// A rectangle of `size` (cut to the bounds) centred on c, moved inside the bounds,
// made integral.
Rect place(Size size, const Rect& centeredOn, const Rect& bounds);

} // namespace glimso::RegionMath
