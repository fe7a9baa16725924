/*
 * Works out where the image lies on the canvas and how zooming and panning change that, without
 * keeping any state. Each function takes a view and returns a new one, and changes pass through
 * placed() so the image cannot drift off the canvas. Scales are in view points, while limits and
 * steps are in device pixels, so dpr converts between them.
 */
#include "editor/editor_zoom.h"

#include "editor/editor_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimso::EditorZoom {

namespace {

// NaN, infinity, zero and negative numbers all fail here, which guards the divisions below.
bool usable(double v) { return std::isfinite(v) && v > 0; }
double usableDpr(double dpr) { return usable(dpr) ? dpr : 1; }
constexpr double kStep = 1.25;

// Works on one axis. Content of 100 in a canvas of 500 starts at 200 if both margins fit; larger
// content is clamped. The clamp's bounds stay in order because that branch has content greater
// than canvas − 2m.
double placedAxis(double origin, double content, double canvas)
{
    const double m = EditorGeometry::kCanvasMargin;
    if (!std::isfinite(origin)) origin = m;
    if (content + 2 * m <= canvas) return (canvas - content) / 2;
    return std::clamp(origin, canvas - m - content, m);
}

} // namespace

double fitScale(Size canvas, Size image)
{
    const Rect r = EditorGeometry::fittedImageRect(canvas, image);
    return r.isNull() ? 0 : r.width() / image.width;
}

View fittedView(Size canvas, Size image)
{
    const Rect r = EditorGeometry::fittedImageRect(canvas, image);
    if (r.isNull()) return {1, {0, 0}, true};
    return {r.width() / image.width, {r.x(), r.y()}, true};
}

View initialView(Size canvas, Size image, double dpr)
{
    dpr = usableDpr(dpr);
    const View fitted = fittedView(canvas, image);
    if (fitted.scale * dpr >= kReadableZoom || fitted.scale <= 0) return fitted;
    const double widthScale = (canvas.width - 2 * EditorGeometry::kCanvasMargin) / image.width;
    // Where the width already limits the fit (a panorama), fitted is as large as it gets.
    if (!usable(widthScale) || widthScale <= fitted.scale) return fitted;
    // 1 / dpr is 100 %: at dpr 2 the scale stops at 0.5, one device pixel per image pixel.
    View v{std::min(widthScale, 1 / dpr), {0, EditorGeometry::kCanvasMargin}, false};
    v.origin.x = (canvas.width - image.width * v.scale) / 2;
    return placed(v, canvas, image);
}

View placed(const View& view, Size canvas, Size image)
{
    View v = view;
    v.origin.x = placedAxis(v.origin.x, image.width * v.scale, canvas.width);
    v.origin.y = placedAxis(v.origin.y, image.height * v.scale, canvas.height);
    return v;
}

View zoomAbout(const View& view, double scale, Point anchor, Size canvas, Size image, double dpr)
{
    dpr = usableDpr(dpr);
    if (!usable(scale) || !usable(view.scale)) return view;
    scale = std::clamp(scale, kMinZoom / dpr, kMaxZoom / dpr);
    // The image point under the anchor, found at the old scale; the next line solves for the
    // origin that puts it back there.
    const Point at{(anchor.x - view.origin.x) / view.scale, (anchor.y - view.origin.y) / view.scale};
    View v{scale, {anchor.x - at.x * scale, anchor.y - at.y * scale}, false};
    return placed(v, canvas, image);
}

double stepIn(double scale, double dpr)
{
    dpr = usableDpr(dpr);
    // The small addition absorbs rounding, so a scale already on a step moves on. At dpr 1, 1.1
    // goes to 1.25, and 1.25 to 1.5625.
    const double level = std::floor(std::log(scale * dpr) / std::log(kStep) + 1e-6);
    return std::min(std::pow(kStep, level + 1), kMaxZoom) / dpr;
}

double stepOut(double scale, double dpr)
{
    dpr = usableDpr(dpr);
    // Mirrors stepIn(): 1.1 goes to 1, and 1.25 also to 1.
    const double level = std::ceil(std::log(scale * dpr) / std::log(kStep) - 1e-6);
    return std::max(std::pow(kStep, level - 1), kMinZoom) / dpr;
}

View panned(const View& view, double dx, double dy, Size canvas, Size image)
{
    View v = view;
    v.origin.x += std::isfinite(dx) ? dx : 0;
    v.origin.y += std::isfinite(dy) ? dy : 0;
    return placed(v, canvas, image);
}

Point imagePoint(const View& view, Point p, Size image)
{
    if (!usable(view.scale)) return {0, 0};
    const auto clamp = [](double v, double hi) { return std::isfinite(v) ? std::clamp(v, 0.0, hi) : 0.0; };
    return {clamp((p.x - view.origin.x) / view.scale, image.width), clamp((p.y - view.origin.y) / view.scale, image.height)};
}

Rect imageRect(const View& view, Size image)
{
    return Rect(view.origin.x, view.origin.y, image.width * view.scale, image.height * view.scale);
}

} // namespace glimso::EditorZoom
