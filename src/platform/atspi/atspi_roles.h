#pragma once

#include "core/geometry.h"
#include "platform/accessibility_service.h"

#include <QString>
#include <atspi/atspi-constants.h>
#include <cstdint>
#include <optional>

namespace glimso {

// What is read of one AT-SPI element: its role, its states and its box on the screen.
struct AtspiFacts {
    AtspiRole role = ATSPI_ROLE_INVALID;
    uint64_t states = 0;         // bit n set: state n of AtspiStateType
    std::optional<Rect> extents; // screen coordinates; nothing when unreadable

    bool has(AtspiStateType state) const { return (states >> state) & 1; }
    AtspiFacts& with(AtspiStateType state)
    {
        states |= uint64_t(1) << state;
        return *this;
    }
};

// Where an element sits, as far as its translation depends on it.
struct RolePlace {
    bool windowLevel = false;                // a direct child of the application
    std::optional<Rect> parentExtents;       // its parent's box, when known
    std::optional<TopLevelWindow> topLevel;  // the window system's facts about its window
};

struct AxRole {
    QString role;
    std::optional<QString> subrole;

    friend bool operator==(const AxRole&, const AxRole&) = default;
};

// The one table from AT-SPI roles (with states, the element's place and the X window's
// type) to the role and subrole names Glimso's detector compares.
AxRole translateRole(const AtspiFacts& element, const RolePlace& place);

// Whether the translation of an element that is not a window looks at its states. Reading
// states costs a call per element, so the parent walk reads them only where they count.
bool statesMatter(AtspiRole role);

} // namespace glimso
