#pragma once

#include "core/geometry.h"

#include <QString>
#include <cstdint>

namespace glimso {

// The type a window's application declared for it, as far as picking cares.
enum class WindowKind { normal, dialog, utility, toolbar, menu, other };

// One on-screen window as the capture code sees it.
struct WindowInfo {
    uint32_t id = 0;  // the window system's number for the window as the user sees it
    Rect rect;        // its bounds in global points, decorations included
    int32_t pid = 0;  // owning process; 0 when the window system does not tell
    QString owner;    // owning application's name; empty when unknown

    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

} // namespace glimso
