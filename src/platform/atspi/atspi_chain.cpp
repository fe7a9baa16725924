/*
 * Holds the decisions of a query that need no bus: which window is meant, which child is hit, and
 * how the elements read become the caller's chain. The functions work on facts already gathered
 * and make no calls of their own. The two choosers return indexes into the list they were given,
 * and buildChain settles the window's place before translating roles, since a role can depend on
 * that place and on the parent's box.
 */
#include "platform/atspi/atspi_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimso {

namespace {

bool usable(const AtspiFacts& f)
{
    return f.has(ATSPI_STATE_SHOWING) && f.extents && !f.extents->isEmpty();
}

// Sums how far apart the four edges are: equal 100 by 100 boxes shifted 10 sideways give 10 + 0 +
// 10 + 0 = 20.
double edgeDistance(const Rect& a, const Rect& b)
{
    return std::abs(a.minX() - b.minX()) + std::abs(a.minY() - b.minY())
        + std::abs(a.maxX() - b.maxX()) + std::abs(a.maxY() - b.maxY());
}

} // namespace

std::optional<size_t> chooseWindow(const std::vector<AtspiFacts>& windows, Point point,
                                   const std::optional<Rect>& topLevelRect)
{
    std::optional<size_t> best;
    if (topLevelRect) {
        double bestDistance = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < windows.size(); ++i) {
            if (!usable(windows[i]) || !windows[i].extents->intersects(*topLevelRect))
                continue;
            const double d = edgeDistance(*windows[i].extents, *topLevelRect);
            // Strict, so of two equally good matches the earlier window stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best)
            return best;
    }
    double bestArea = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < windows.size(); ++i) {
        if (!usable(windows[i]) || !windows[i].extents->contains(point))
            continue;
        // On equal areas the later window wins: it is usually the newer one, on top.
        if (windows[i].extents->area() <= bestArea) {
            bestArea = windows[i].extents->area();
            best = i;
        }
    }
    return best;
}

std::optional<size_t> lastChildAt(const std::vector<AtspiFacts>& children, Point point)
{
    for (size_t i = children.size(); i-- > 0;) {
        if (usable(children[i]) && children[i].extents->contains(point))
            return i;
    }
    return std::nullopt;
}

std::vector<AccessibleElement> buildChain(std::vector<AtspiNode> walked,
                                          const std::optional<AtspiNode>& window,
                                          const std::optional<TopLevelWindow>& topLevel)
{
    const auto app = std::find_if(walked.begin(), walked.end(), [](const AtspiNode& n) {
        return n.facts.role == ATSPI_ROLE_APPLICATION;
    });
    // Stays empty when the walk holds no application; then no element is treated as the window.
    std::optional<size_t> windowIndex;
    if (app != walked.end()) {
        // Erasing behind `app` leaves that iterator valid, but the insertion below may not, so the
        // index is used from here on.
        walked.erase(app + 1, walked.end());
        const size_t appIndex = size_t(app - walked.begin());
        if (window) {
            // The chosen window replaces whatever the walk found just below the
            // application, or is put there when the walk went straight to it.
            if (appIndex == 0)
                walked.insert(walked.begin(), *window);
            else if (walked[appIndex - 1].id != window->id)
                walked[appIndex - 1] = *window;
            // The window now sits just before the application: button, old window, application
            // becomes button, chosen window, application, and 3 - 2 gives index 1. A walk of the
            // application alone grows to two, giving index 0.
            windowIndex = walked.size() - 2;
        } else if (appIndex > 0) {
            windowIndex = appIndex - 1;
        }
    }

    std::vector<AccessibleElement> chain;
    chain.reserve(walked.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        const AtspiFacts& facts = walked[i].facts;
        RolePlace place;
        place.windowLevel = windowIndex == i;
        // The order is innermost first, so the next element is the parent; the last one has none.
        if (i + 1 < walked.size())
            place.parentExtents = walked[i + 1].facts.extents;
        if (place.windowLevel)
            place.topLevel = topLevel;
        AxRole role = translateRole(facts, place);
        chain.push_back({std::move(role.role), std::move(role.subrole), facts.extents});
    }
    return chain;
}

} // namespace glimso
