#pragma once

#include <QImage>

// The one Gaussian blur of the program, used by shadows, the spotlight and redaction.
// It is approximated by three box-blur passes (OpenCV), which is several times faster
// than a true Gaussian kernel at the radii we use and visually the same.
namespace glimso::Blur {

// The image blurred with a Gaussian of standard deviation `sigma` pixels. Beyond its
// edges the image is extended by repeating its edge pixels, so edges do not darken.
// Premultiplied channels are blurred together. Returns a null image when the blur
// cannot be made; returns a copy of the image for sigma <= 0.
QImage gaussian(const QImage& image, double sigma);

// Only the alpha channel, blurred with a Gaussian of standard deviation `sigma`, with
// transparency beyond the edges (what a shadow needs). Format Alpha8, same size.
//
// Large sigmas are blurred at a reduced size and scaled back, which is several times
// faster and differs from the full-size blur by a few levels at most.
QImage gaussianAlpha(const QImage& image, double sigma);

} // namespace glimso::Blur
