#pragma once

#include "core/geometry.h"
#include "selection/popup_geometry.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

// The shape of a menu from the alpha channel of its window image, and grey masks
// (QImage::Format_Grayscale8: 255 inside, 0 outside) that keep its rounded corners.
namespace glimso::MenuShape {

using AlphaBuffer = std::vector<uint8_t>; // one byte per pixel, row-major, top row first

// The transparent run at each end of the top (and, mirrored, bottom) 30 pixel rows of a
// menu corner drawn at 2 pixels per point.
extern const int cornerInsets2x[30];

// The alpha of every pixel; nothing for an empty image.
std::optional<AlphaBuffer> alpha(const QImage& image);

// The smallest box holding every pixel whose alpha is at least `threshold`; nothing when
// there is none or the buffer is too small.
std::optional<PixelBox> opaqueBounds(const AlphaBuffer& alpha, int width, int height,
                                     uint8_t threshold);

// The pixel box back in global points within the window's frame.
Rect visibleRect(const Rect& frame, int imageWidth, const PixelBox& opaquePx);

// A synthetic mask with rounded corners; empty for a non-positive size.
std::vector<uint8_t> roundedMaskBytes(int width, int height, double scale);
std::optional<QImage> roundedMask(int width, int height, double scale);

// A mask traced from the alpha channel, cropped to `crop`; nothing for a crop outside.
std::optional<QImage> maskImage(const AlphaBuffer& alpha, int width, int height,
                                const PixelBox& crop);

} // namespace glimso::MenuShape
