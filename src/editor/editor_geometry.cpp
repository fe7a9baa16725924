/*
 * Sizes the editor window and maps between the canvas and the image, with no state of its own.
 * fittedImageRect places the image, and imagePoint needs that same rectangle to turn a canvas
 * point back into a pixel. Unusable sizes lead to fixed results instead of a division by zero.
 */
#include "editor/editor_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimso::EditorGeometry {

namespace {

bool usable(double v) { return std::isfinite(v) && v > 0; }

} // namespace

Size windowSize(Size visible, double scale, Size image)
{
    if (!usable(scale)) scale = 2;
    if (!usable(visible.width) || !usable(visible.height)) visible = {1280, 800};
    if (!usable(image.width) || !usable(image.height)) return {kMinCanvasWidth, kMinCanvasHeight + kStripHeight};
    const double iw = image.width / scale;
    const double ih = image.height / scale;
    const double fx = visible.width * 0.8 / iw;
    const double fy = (visible.height * 0.8 - kStripHeight) / ih;
    double factor = 1;
    // Shrinks by the tighter side and doesn't enlarge. A 3840 x 2160 image at scale 2 is 1920 x
    // 1080 points; on a 1440 x 900 screen fx is 0.6 and fy about 0.62, so the window becomes 1152
    // x 698 with the strip.
    if (fx < 1) factor = std::min(fx, fy);
    else if (fy < 1) factor = fy;
    // On a screen too low for the strip fy is negative; zero lets the minimum canvas take over.
    factor = std::max(factor, 0.0);
    return {std::max(iw * factor, kMinCanvasWidth), std::max(ih * factor, kMinCanvasHeight) + kStripHeight};
}

Rect fittedImageRect(Size view, Size image)
{
    const double w = view.width - 2 * kCanvasMargin;
    const double h = view.height - 2 * kCanvasMargin;
    if (!usable(w) || !usable(h) || !usable(image.width) || !usable(image.height)) return Rect::null();
    const double k = std::min(w / image.width, h / image.height);
    const double fw = image.width * k;
    const double fh = image.height * k;
    return Rect((view.width - fw) / 2, (view.height - fh) / 2, fw, fh);
}

Point imagePoint(Point view, const Rect& fitted, Size image)
{
    if (fitted.isEmpty() || !usable(image.width)) return {0, 0};
    // One factor serves both axes, because the fitted rectangle keeps the image's proportions.
    const double k = fitted.width() / image.width;
    const auto clamp = [](double v, double hi) { return std::isfinite(v) ? std::clamp(v, 0.0, hi) : 0.0; };
    return {clamp((view.x - fitted.minX()) / k, image.width), clamp((view.y - fitted.minY()) / k, image.height)};
}

} // namespace glimso::EditorGeometry
