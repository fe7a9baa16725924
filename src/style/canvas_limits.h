#pragma once

#include <QSize>
#include <QSizeF>
#include <cmath>
#include <optional>

// The frame and style steps refuse canvases they could not sensibly allocate: a broken
// preset or scale must end in the "return the input" fallback, not in an overcommitted
// multi-gigabyte raster that the kernel kills us for when it is first touched.
namespace glimso {

// 2^28 pixels, 1 GiB at four bytes a pixel: far above any real capture (a 2880-pixel-wide
// scrolling capture may be 90 000 pixels tall), far below what would exhaust memory.
inline constexpr double kMaxCanvasPixels = 268435456.0;

// The whole-pixel size when both sides are finite, at least one pixel and the area is
// within the limit; nothing otherwise.
inline std::optional<QSize> usableCanvasSize(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) return std::nullopt;
    if (w * h > kMaxCanvasPixels) return std::nullopt;
    return QSize(int(w), int(h));
}

} // namespace glimso
