#pragma once

#include "settings/style_preset.h"

#include <QImage>
#include <QSizeF>

// Applies a style preset to a capture: background, padding, rounded corners and a drop
// shadow. Lengths in the preset are points; `scale` (pixels per point) turns them into
// pixels. Pure functions, safe on any thread.
namespace glimso::StyleRenderer {

// True when the preset changes nothing: no corners, no shadow, no padding, no background.
bool isIdentity(const StylePreset& style);

// Whether render would draw at all: finite positive scale and finite preset lengths.
// Anything else is treated like an identity preset.
bool isUsable(double scale, const StylePreset& style);

// The padding on every side in pixels: the larger of the padding and the shadow's reach
// (1.5 x its radius), scaled, rounded halves away from zero, never negative.
double margin(double scale, const StylePreset& style);

// Corner radius in pixels for an image of that size, at most half its shorter side;
// not rounded.
double cornerRadius(QSizeF imageSize, double scale, const StylePreset& style);

// The size render produces for an image of that size: the image plus the margin on every
// side, or the size unchanged when render would hand back its input.
QSizeF canvasSize(QSizeF imageSize, double scale, const StylePreset& style);

// The styled image. Returns `image` itself (same shared data) for an identity preset, an
// empty image, unusable arguments, or when a raster cannot be made.
QImage render(const QImage& image, double scale, const StylePreset& style);

} // namespace glimso::StyleRenderer
