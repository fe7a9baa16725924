/*
 * Turns a focus rectangle into one annotation in image pixels, a box around it or an arrow towards
 * it. highlightAnnotation turns away unusable input first, so the two helpers need no checks for a
 * zero scale or a focus that is not finite. Each helper still gives nothing when its own shape
 * comes out too small.
 */
#include "style/spotlight.h"

#include <algorithm>
#include <cmath>

namespace glimso::Spotlight {

namespace {

std::optional<Annotation> frame(QSize size, const Rect& focus, double s)
{
    const Rect around = focus.insetBy(-4 * s, -4 * s);
    const Rect inside = Rect(0, 0, size.width(), size.height()).insetBy(2 * s, 2 * s);
    // On a 100 x 80 image at scale 1, a focus from (0, 10) to (30, 40) grows to (-4, 6)-(34, 44)
    // and is cut to (2, 6)-(34, 44).
    const Rect r = around.intersected(inside);
    if (r.isEmpty()) return std::nullopt;
    return Annotation{AnnotationKind::box, {r.minX(), r.minY()}, {r.maxX(), r.maxY()},
                      kHighlightColor, 3 * s, {}};
}

std::optional<Annotation> arrow(QSize size, const Rect& focus, double s)
{
    const double w = size.width();
    const double h = size.height();
    // The arrow comes from the side of the element that faces the image centre.
    const double dx = focus.midX() < w / 2 ? 1 : -1;
    const double dy = focus.midY() < h / 2 ? 1 : -1;
    const double edgeX = dx > 0 ? focus.maxX() : focus.minX();
    const double edgeY = dy > 0 ? focus.maxY() : focus.minY();
    const Point tip{edgeX + 4 * s * dx, edgeY + 4 * s * dy};
    // Clamping shortens the arrow near an edge, hence the length test below. On a 200 x 100 image
    // at scale 1, a focus from (10, 10) to (30, 20) gives tip (34, 24) and tail (124, 87).
    const Point tail{std::clamp(tip.x + 90 * s * dx, 0.0, w), std::clamp(tip.y + 0.7 * 90 * s * dy, 0.0, h)};
    if (!(std::hypot(tip.x - tail.x, tip.y - tail.y) > 10 * s)) return std::nullopt;
    return Annotation{AnnotationKind::arrow, tail, tip, kHighlightColor, 4 * s, {}};
}

} // namespace

std::optional<Annotation> highlightAnnotation(QSize imageSize, const Rect& focusPixels, double scale,
                                              AutoHighlightMode mode)
{
    const Rect& f = focusPixels;
    if (mode == AutoHighlightMode::off || imageSize.isEmpty() || f.isNull() || !std::isfinite(scale)
        || !(scale > 0) || !std::isfinite(f.x()) || !std::isfinite(f.y()) || !std::isfinite(f.width())
        || !std::isfinite(f.height()))
        return std::nullopt;
    // A mode that is neither off nor frame ends up as an arrow.
    return mode == AutoHighlightMode::frame ? frame(imageSize, f, scale) : arrow(imageSize, f, scale);
}

} // namespace glimso::Spotlight
