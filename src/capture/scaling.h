#pragma once

#include <QImage>
#include <QSize>

namespace glimso::Scaling {

// The image resampled to exactly `size` pixels with high-quality interpolation (area
// averaging when shrinking). The same image when the size already matches, and the
// input unchanged when the size is not positive or the result cannot be made.
QImage resize(const QImage& image, QSize size);

} // namespace glimso::Scaling
