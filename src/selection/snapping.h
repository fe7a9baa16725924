#pragma once

#include "core/geometry.h"

#include <vector>

// Snapping a dragged corner to nearby window and element edges.
namespace glimso::Snapping {

struct Edges {
    std::vector<double> x; // minX and maxX of every rectangle, in order
    std::vector<double> y; // minY and maxY of every rectangle, in order
};

Edges edges(const std::vector<Rect>& rects);

// The edge nearest to `value` among those at most `threshold` away (the earlier one on a
// tie), or `value` itself.
double snap(double value, const std::vector<double>& edges, double threshold);

} // namespace glimso::Snapping
