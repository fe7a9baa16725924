#pragma once

#include "core/geometry.h"

#include <optional>

namespace glimso {

// A box of whole pixels in an image, origin at the image's top-left pixel.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    int maxX() const { return x + width; }
    int maxY() const { return y + height; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

namespace PopupGeometry {

// The popover without the arrow strip its anchor (the popover's parent) reaches into.
Rect popoverBody(const Rect& popover, const std::optional<Rect>& anchor);

// Whether the opaque box reaches within max(4, 2 %) pixels of every edge of the image.
bool fillsImage(const std::optional<PixelBox>& opaquePx, int imageWidth, int imageHeight);

} // namespace PopupGeometry
} // namespace glimso
