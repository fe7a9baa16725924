#pragma once

#include "core/geometry.h"

namespace glimso::EditorGeometry {

// Height of the tool strip above the canvas, points.
inline constexpr double kStripHeight = 50;
// The smallest canvas, so the strip always fits.
inline constexpr double kMinCanvasWidth = 560;
inline constexpr double kMinCanvasHeight = 240;
// Margin between the canvas's edges and the image.
inline constexpr double kCanvasMargin = 12;

// The window's content size (strip included) for an image of `image` pixels on a screen
// whose available area is `visible` points at device pixel ratio `scale`: the image at
// its size in points when that fits into 80 % of the screen, smaller when not, never
// below the minimum canvas.
Size windowSize(Size visible, double scale, Size image);

// Where the image shows in a canvas of `view` points: inset by the margin, scaled to fit
// (small images are enlarged) and centred. Null for an empty image or canvas.
Rect fittedImageRect(Size view, Size image);

// The image pixel under a canvas point, kept inside the image.
Point imagePoint(Point view, const Rect& fitted, Size image);

} // namespace glimso::EditorGeometry
