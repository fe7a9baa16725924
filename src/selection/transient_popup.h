#pragma once

#include "core/geometry.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Recognises transient popups: popovers in the focus chain, and quick-input panels
// (floating groups or lists near the top centre of a window).
namespace glimso::TransientPopup {

// Roles that can be a quick-input panel: "AXGroup", "AXList".
bool isFloatingRole(const QString& role);

// A rectangle shaped and placed like a quick-input panel of the window.
bool floatsLikeQuickInput(const Rect& r, const Rect& window);

// One element under the pointer, innermost first.
struct Item {
    Rect rect;
    std::optional<QString> role;
};

// The quick-input panel among the pointer's elements that matches a focused element's frame
// (all four edges within 6 points); `focused` is called at most once, and only when some
// element is eligible.
std::optional<std::size_t> floatingIndex(const std::vector<Item>& items, const Rect& window,
                                         const std::function<std::vector<Rect>()>& focused);

// One entry of the focus chain, innermost first.
struct FocusEntry {
    QString role;
    std::optional<Rect> frame;
};

// Popovers of the chain (their bodies, role "AXPopover"), then at most one quick-input panel.
std::vector<std::pair<Rect, QString>> fromFocusChain(const std::vector<FocusEntry>& chain,
                                                     const Rect& window);

// False when some rectangle of `rects` has all four edges within 6 points of `rect`.
bool isNew(const Rect& rect, const std::vector<Rect>& rects);

} // namespace glimso::TransientPopup
