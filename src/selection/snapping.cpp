#include "selection/snapping.h"

#include <cmath>

namespace glimso::Snapping {

Edges edges(const std::vector<Rect>& rects)
{
    Edges out;
    out.x.reserve(rects.size() * 2);
    out.y.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
        // A null rectangle has no edges to offer.
        if (r.isNull()) continue;
        out.x.push_back(r.minX());
        out.x.push_back(r.maxX());
        out.y.push_back(r.minY());
        out.y.push_back(r.maxY());
    }
    return out;
}

double snap(double value, const std::vector<double>& edges, double threshold)
{
    const double* best = nullptr;
    double bestDistance = 0;
    for (const double& edge : edges) {
        const double distance = std::abs(edge - value);
        // Strictly closer only: on a tie the edge listed first keeps the corner.
        if (distance <= threshold && (!best || distance < bestDistance)) {
            best = &edge;
            bestDistance = distance;
        }
    }
    return best ? *best : value;
}

} // namespace glimso::Snapping
