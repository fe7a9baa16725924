#pragma once

#include "core/geometry.h"

#include <QImage>
#include <vector>

namespace glimso {

// Rectangles that image analysis finds in a frozen display image (panels, cards, boxes),
// in display-local top-left points for a display of `pointSize` points. Slow (tens of
// milliseconds): never call it on the main thread. A failure gives an empty list.
std::vector<Rect> detectVisualRects(const QImage& image, Size pointSize);

} // namespace glimso
