#pragma once

#include "core/geometry.h"

namespace glimso::EditorZoom {

// How the canvas shows the image: a view point is `origin + image pixel × scale`, with
// `scale` in view points per image pixel. `fit` says the view follows the canvas's size.
struct View {
    double scale = 1;
    Point origin;
    bool fit = true;
    friend bool operator==(const View&, const View&) = default;
};

// The zoom limits, in device pixels per image pixel.
inline constexpr double kMinZoom = 0.02;
inline constexpr double kMaxZoom = 32;
// Below this many device pixels per image pixel, screen text is too small to read.
inline constexpr double kReadableZoom = 0.5;

// The scale that fits the image into the canvas inside its margins (small images are
// enlarged); 0 for an empty image or canvas.
double fitScale(Size canvas, Size image);

// The view a new editor opens at: fitted when that keeps text readable; otherwise (a tall
// capture) as wide as the canvas, never above 100 %, from the top. A capture whose width
// limits the fit stays fitted.
View initialView(Size canvas, Size image, double dpr);

// The fitted view, centred.
View fittedView(Size canvas, Size image);

// `view` at `scale` (kept within the limits) with the image point under `anchor` kept
// where it is, then placed within the canvas.
View zoomAbout(const View& view, double scale, Point anchor, Size canvas, Size image, double dpr);

// The next zoom step in or out from `scale`, in the 100 %-based series ×1.25.
double stepIn(double scale, double dpr);
double stepOut(double scale, double dpr);

// `view` moved by (dx, dy) view points, then placed within the canvas.
View panned(const View& view, double dx, double dy, Size canvas, Size image);

// The image kept within the canvas: centred along a side where it is smaller than the
// canvas, else no further out than the margin.
View placed(const View& view, Size canvas, Size image);

// The image pixel under a view point, kept inside the image.
Point imagePoint(const View& view, Point viewPoint, Size image);

// The image's rectangle in view points.
Rect imageRect(const View& view, Size image);

} // namespace glimso::EditorZoom
