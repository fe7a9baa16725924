#pragma once

#include "capture/capture_context.h"
#include "capture/screen_grabber.h"
#include "selection/candidate.h"

#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// What an accepted pick turns into before any pixel is touched: the region to capture,
// the focus inside it, the crop of the frozen image, the owning application and the
// menu shot whose outline masks the crop.
namespace glimso::CapturePlan {

// The owner of the picked window, else of the front window under the pick's midpoint.
std::optional<QString> appFor(const Selection& selection, const std::vector<WindowInfo>& windows);

// With spotlight or auto-highlight on, a pick inside a window (less than 90 % of its
// visible part) widens to that part, the pick becoming the focus.
CaptureContext context(const Selection& selection, const FrozenDisplay& display, bool widenToWindow);

// The capture rectangle in the frozen image's pixels, made integral and kept inside the
// image; empty when nothing of it lies on the image.
QRect cropInPixels(const Rect& captureRect, const FrozenDisplay& display);

// The first menu shot whose outline matches the capture rectangle within 2 points.
std::optional<std::size_t> matchingShot(const Rect& captureRect, const std::vector<MenuShot>& shots);

// The crop made transparent outside the menu's outline (the mask is stretched over it).
QImage masked(const QImage& crop, const QImage& mask);

} // namespace glimso::CapturePlan
