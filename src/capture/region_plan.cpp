/*
 * Works out what to capture when nobody picks: a rectangle or window is matched to the best
 * display and cut to it, while a screen index is checked and taken whole. The Target's selection
 * and display index belong together, the index counting into the same list the caller passed. An
 * empty optional means there is nothing to capture.
 */
#include "capture/region_plan.h"

#include "core/region_math.h"

namespace glimso::RegionPlan {

namespace {

std::optional<Target> cutToBestDisplay(const Rect& rect, const std::vector<Rect>& displays)
{
    const auto best = RegionMath::bestDisplay(rect, displays);
    if (!best) return std::nullopt;
    // The emptiness test comes after the cut and the rounding, so a rectangle left without area by
    // either gives no target.
    const Rect cut = rect.intersected(displays[*best]).integral();
    if (cut.isEmpty()) return std::nullopt;
    return Target{Selection{cut, std::nullopt}, *best};
}

} // namespace

std::optional<Target> forLastRegion(const LastRegion& region, const std::vector<Rect>& displays,
                                    const std::vector<WindowInfo>& windows)
{
    auto target = cutToBestDisplay(region.rect, displays);
    if (!target) return std::nullopt;
    if (region.windowID && region.windowRect) {
        // Only the same window at exactly the same place: a moved or resized window no
        // longer shows what was picked, so the region is cut from the screen instead.
        for (const WindowInfo& window : windows)
            if (window.id == *region.windowID && window.rect == *region.windowRect) {
                target->selection.window = window;
                break;
            }
    }
    return target;
}

std::optional<Target> forRegion(const Rect& rect, const std::vector<Rect>& displays)
{
    if (rect.isEmpty()) return std::nullopt;
    return cutToBestDisplay(rect, displays);
}

std::optional<Target> forScreen(int index, const std::vector<Rect>& displays)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. With two
    // displays, 0 and 1 pass.
    if (index < 0 || std::size_t(index) >= displays.size()) return std::nullopt;
    return Target{Selection{displays[std::size_t(index)], std::nullopt}, std::size_t(index)};
}

std::optional<Target> forWindow(const WindowInfo& window, const std::vector<Rect>& displays)
{
    auto target = cutToBestDisplay(window.rect, displays);
    // The whole window is attached, though the selection's rectangle may be just its visible part.
    if (target) target->selection.window = window;
    return target;
}

} // namespace glimso::RegionPlan
