#pragma once

#include "settings/last_region.h"
#include "selection/candidate.h"

#include <optional>
#include <vector>

// Captures that skip the picking: the last region again, and the script's screen, region
// and window. Each turns into the Selection a pick would have given, on one display.
namespace glimso::RegionPlan {

struct Target {
    Selection selection;
    std::size_t display = 0; // index into the displays given
};

// The display holding the larger part of the region, the region cut to it and made
// integral, and the picked window only when it is still there with the same rectangle.
// Nothing when the region is on no display now.
std::optional<Target> forLastRegion(const LastRegion& region, const std::vector<Rect>& displays,
                                    const std::vector<WindowInfo>& windows);

// A rectangle in global points, cut to the display holding most of it; never a window.
std::optional<Target> forRegion(const Rect& rect, const std::vector<Rect>& displays);

// One whole display by its index.
std::optional<Target> forScreen(int index, const std::vector<Rect>& displays);

// A window's visible part on the display holding most of it, taken cleanly from the window.
std::optional<Target> forWindow(const WindowInfo& window, const std::vector<Rect>& displays);

} // namespace glimso::RegionPlan
