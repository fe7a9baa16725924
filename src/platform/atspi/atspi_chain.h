#pragma once

#include "platform/accessibility_service.h"
#include "platform/atspi/atspi_roles.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glimso {

// One element read during a query, with an identity that holds for that query.
struct AtspiNode {
    std::uintptr_t id = 0;
    AtspiFacts facts;
};

// The application's window for a query: the one whose box best matches the window
// system's top-level rectangle (AT-SPI knows no stacking order); without that rectangle,
// or when no box overlaps it, the smallest one under the point. Only showing windows with
// a box count. Nothing when none fits.
std::optional<size_t> chooseWindow(const std::vector<AtspiFacts>& windows, Point point,
                                   const std::optional<Rect>& topLevelRect);

// The child of a window under the point, looking from the last child back: GTK 3 adds its
// popovers as last children of the window, and the window's own hit test answers with
// what lies beneath them. Only showing children count.
std::optional<size_t> lastChildAt(const std::vector<AtspiFacts>& children, Point point);

// Turns the elements read from the hit (or focused) element out to the application into
// the chain callers see, innermost first, with roles translated. `window` is the window
// the query chose; it stays the chain's window even where the parent walk passes through
// another one (a drop-down's parents lead back through the window that opened it).
std::vector<AccessibleElement> buildChain(std::vector<AtspiNode> walked,
                                          const std::optional<AtspiNode>& window,
                                          const std::optional<TopLevelWindow>& topLevel);

} // namespace glimso
