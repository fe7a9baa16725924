#pragma once

#include "core/geometry.h"
#include "settings/setting_enums.h"
#include "settings/style_preset.h"
#include "style/annotation.h"

#include <QImage>
#include <QSize>
#include <optional>

// Pointing the viewer at the picked element of a window capture: the spotlight dims or
// blurs everything around it, the highlight marks it with a red frame or arrow.
namespace glimso::Spotlight {

// The red of the highlight (and of the automatic redaction's marks).
inline constexpr RGBA kHighlightColor{1.0, 0.23, 0.19, 1.0};

// The image with everything outside the rounded `focus` (image pixels, top-left
// origin) dimmed or blurred. The very same image for mode off, a focus without area
// (or not finite), or when no canvas can be made. Transparent pixels stay transparent.
QImage render(const QImage& image, const Rect& focus, SpotlightMode mode, double amount);

// The image blurred by a Gaussian of standard deviation `radius` pixels, edges extended,
// keeping the image's own transparency. Null when the blur cannot be made.
QImage blur(const QImage& image, double radius);

// Blur radius for a strength: 4 + 26 × amount, the amount clamped to 0...1 (not a
// number counts as 0).
double blurRadius(double amount);
// Black's opacity over the dimmed part: the amount clamped to 0...1 (not a number: 0).
double dimOpacity(double amount);
// Corner radius of the sharp hole: a quarter of the shorter side, at most 8.
double holeCornerRadius(const Rect& focus);

// The mark of the picked element on an image of `imageSize` pixels: a box 4 × scale
// around the focus (kept 2 × scale inside the image) or an arrow pointing at the corner
// that faces the image centre. Nothing for mode off, when the frame would be empty or
// the arrow 10 × scale or shorter, and for an empty image, a focus or scale that is not
// a finite number, or a scale that is not positive.
std::optional<Annotation> highlightAnnotation(QSize imageSize, const Rect& focusPixels, double scale,
                                              AutoHighlightMode mode);

} // namespace glimso::Spotlight
