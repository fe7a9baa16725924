/*
 * Stateless rectangle arithmetic: one function trims from a popover the edge strip its anchor
 * reaches into, the other tests whether a pixel box spans nearly a whole image.
 */
#include "selection/popup_geometry.h"

#include <algorithm>

namespace glimso::PopupGeometry {

Rect popoverBody(const Rect& P, const std::optional<Rect>& anchor)
{
    if (!anchor || anchor->isNull() || P.isNull() || !(P.width() > 0) || !(P.height() > 0))
        return P;
    const Rect& A = *anchor;

    const bool hOverlap = A.maxX() > P.minX() && A.minX() < P.maxX();
    const bool vOverlap = A.maxY() > P.minY() && A.minY() < P.maxY();
    const double bandW = std::min(0.35 * P.width(), 48.0);
    const double bandH = std::min(0.35 * P.height(), 48.0);

    // With a popover 300 high from y = 100, bandH is min(105, 48) = 48. An anchor from y = 90 to
    // 120 has its middle, 105, above 124 and its end short of 148, so the body starts at 120 and
    // is 280 high.
    if (hOverlap) {
        // Arrow strip along the top edge.
        if (A.midY() < P.minY() + bandH / 2 && P.minY() < A.maxY() && A.maxY() < P.minY() + bandH)
            return Rect(P.minX(), A.maxY(), P.width(), P.maxY() - A.maxY());
        // Along the bottom edge.
        if (A.midY() > P.maxY() - bandH / 2 && P.maxY() - bandH < A.minY() && A.minY() < P.maxY())
            return Rect(P.minX(), P.minY(), P.width(), A.minY() - P.minY());
    }
    if (vOverlap) {
        // Along the left edge.
        if (A.midX() < P.minX() + bandW / 2 && P.minX() < A.maxX() && A.maxX() < P.minX() + bandW)
            return Rect(A.maxX(), P.minY(), P.maxX() - A.maxX(), P.height());
        // Along the right edge.
        if (A.midX() > P.maxX() - bandW / 2 && P.maxX() - bandW < A.minX() && A.minX() < P.maxX())
            return Rect(P.minX(), P.minY(), A.minX() - P.minX(), P.height());
    }
    return P;
}

bool fillsImage(const std::optional<PixelBox>& B, int W, int H)
{
    if (!B || W <= 0 || H <= 0) return false;
    // The floor of 4 holds up to 200 pixels; a width of 1000 allows 20, so a box from x = 20 to
    // 980 still passes.
    const double tx = std::max(4.0, 0.02 * W);
    const double ty = std::max(4.0, 0.02 * H);
    return B->x <= tx && B->y <= ty && B->maxX() >= W - tx && B->maxY() >= H - ty;
}

} // namespace glimso::PopupGeometry
