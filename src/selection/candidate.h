#pragma once

#include "core/geometry.h"
#include "core/window_info.h"

#include <QString>
#include <optional>

namespace glimso {

// One rectangle the user can pick in the overlay.
struct Candidate {
    Rect rect;                      // what would be captured, global points
    QString label;                  // shown in the overlay's label
    bool preferred = false;         // popup-like: the default pick is the smallest preferred
    bool frozenOnly = false;        // may be gone from the live screen: cut from the frozen image
    QString source;                 // "screen", "window", "ax", "ax-focus", "focus", "kept",
                                    // "vision", "menu", "menubar"
    std::optional<QString> role;    // accessibility role, for accessibility candidates
    std::optional<QString> subrole;

    friend bool operator==(const Candidate&, const Candidate&) = default;
};

// The result of a pick, handed to the capture session.
struct Selection {
    Rect rect;                        // the region to capture, global points
    std::optional<WindowInfo> window; // present only when the region may be taken cleanly
                                      // from that window

    friend bool operator==(const Selection&, const Selection&) = default;
};

} // namespace glimso
