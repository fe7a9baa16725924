#pragma once

#include "core/geometry.h"

#include <QImage>
#include <cstdint>

namespace glimso {

// One display frozen at the start of a capture.
struct FrozenDisplay {
    uint32_t id = 0;
    Rect rect;     // global points
    QImage image;  // truncate(points × scale) pixels, pointer hidden, our overlays left out
    double scale() const { return rect.width() > 0 ? image.width() / rect.width() : 1; }
};

// One open pop-up menu captured right after freezing, with the mask of its outline.
struct MenuShot {
    uint32_t id = 0;
    Rect rect;   // the menu's outline, global points
    QImage mask; // Format_Grayscale8, stretched over a crop of rect
};

} // namespace glimso
