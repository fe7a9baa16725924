#pragma once

#include "platform/accessibility_service.h"
#include "platform/window_service.h"

#include <optional>
#include <vector>

namespace glimso {

// The front-most window of a front-to-back window list under a point.
std::optional<TopLevelWindow> topLevelAt(const std::vector<WindowEntry>& windows, Point point);

// A lookup over the window service's list; the service must outlive the lookup.
TopLevelLookup topLevelLookup(WindowService& windows);

} // namespace glimso
