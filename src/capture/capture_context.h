#pragma once

#include "core/geometry.h"

#include <optional>

namespace glimso {

// Where a capture came from.
struct CaptureContext {
    double scale = 1;               // image pixels per point of the capture's display
    Rect captureRect;               // the captured region, global points; empty for a scroll capture
    std::optional<Rect> focus;      // the picked element when the capture was widened to its window
};

} // namespace glimso
