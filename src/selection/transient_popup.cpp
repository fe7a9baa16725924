/*
 * Picks transient popups out of element lists by role, shape and position, keeping no state
 * between calls. Two routes share the quick-input shape test: floatingIndex also demands that a
 * pointed-at element match a focused frame, while fromFocusChain needs no such match and reports
 * popovers too. isNew applies the same 6-point edge tolerance as that match, to tell a rectangle
 * from those already in a list.
 */
#include "selection/transient_popup.h"

#include "selection/popup_geometry.h"

#include <cmath>

namespace glimso::TransientPopup {

namespace {

// All four edges of the rectangles differ by at most 6 points.
bool edgesWithin6(const Rect& a, const Rect& b)
{
    // A null rectangle matches nothing, not even another null one, so isNew calls it new.
    if (a.isNull() || b.isNull()) return false;
    return std::abs(a.minX() - b.minX()) <= 6 && std::abs(a.minY() - b.minY()) <= 6
        && std::abs(a.maxX() - b.maxX()) <= 6 && std::abs(a.maxY() - b.maxY()) <= 6;
}

bool positive(const Rect& r) { return !r.isNull() && r.width() > 0 && r.height() > 0; }

} // namespace

bool isFloatingRole(const QString& role)
{
    return role == QLatin1String("AXGroup") || role == QLatin1String("AXList");
}

bool floatsLikeQuickInput(const Rect& r, const Rect& w)
{
    // Also keeps the area division below from dividing by zero.
    if (!positive(r) || !positive(w)) return false;
    const double top = r.minY() - w.minY();
    // In a 1000 × 800 window at the origin, a 500 × 300 panel at (250, 40) passes: area share
    // 0.19, width within 600, height over 120, centred, top within 96.
    return r.area() / w.area() <= 0.35
        && r.width() <= 0.6 * w.width()
        && r.height() >= 0.15 * w.height()
        && std::abs(r.midX() - w.midX()) <= 0.08 * w.width()
        && top >= -2
        && top <= 0.12 * w.height();
}

std::optional<std::size_t> floatingIndex(const std::vector<Item>& items, const Rect& window,
                                         const std::function<std::vector<Rect>()>& focused)
{
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.role && isFloatingRole(*item.role) && floatsLikeQuickInput(item.rect, window))
            eligible.push_back(i);
    }
    if (eligible.empty()) return std::nullopt;

    // Without a callback there are no frames, so no element matches and the result is empty.
    const std::vector<Rect> frames = focused ? focused() : std::vector<Rect>{};
    std::optional<std::size_t> best;
    for (std::size_t i : eligible) {
        bool matches = false;
        for (const Rect& f : frames) {
            if (edgesWithin6(items[i].rect, f)) { matches = true; break; }
        }
        if (!matches) continue;
        // Largest area; on equal areas the earliest (strictly larger replaces).
        if (!best || items[i].rect.area() > items[*best].rect.area()) best = i;
    }
    return best;
}

std::vector<std::pair<Rect, QString>> fromFocusChain(const std::vector<FocusEntry>& chain,
                                                     const Rect& window)
{
    std::vector<std::pair<Rect, QString>> out;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const FocusEntry& e = chain[i];
        if (e.role != QLatin1String("AXPopover") || !e.frame) continue;
        // Innermost first means the next entry is the parent. The last entry has none, and
        // popoverBody then returns its frame whole.
        const std::optional<Rect> anchor =
            i + 1 < chain.size() ? chain[i + 1].frame : std::optional<Rect>{};
        out.emplace_back(PopupGeometry::popoverBody(*e.frame, anchor), QStringLiteral("AXPopover"));
    }

    const FocusEntry* best = nullptr;
    for (const FocusEntry& e : chain) {
        if (!isFloatingRole(e.role) || !e.frame || !floatsLikeQuickInput(*e.frame, window))
            continue;
        // Largest area; on equal areas the innermost (the earlier entry).
        if (!best || e.frame->area() > best->frame->area()) best = &e;
    }
    if (best) out.emplace_back(*best->frame, best->role);
    return out;
}

bool isNew(const Rect& rect, const std::vector<Rect>& rects)
{
    for (const Rect& r : rects) {
        if (edgesWithin6(rect, r)) return false;
    }
    return true;
}

} // namespace glimso::TransientPopup
