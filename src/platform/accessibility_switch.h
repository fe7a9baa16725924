#pragma once

#include <optional>

namespace glimso {

// The desktop's accessibility switch: whether applications expose their element trees to
// assistive technology (and to Glimso), and turning that on. Calls never block for long:
// a bus that does not answer counts as off.
class AccessibilitySwitch {
public:
    virtual ~AccessibilitySwitch() = default;

    // On or off; nothing when the desktop has no accessibility bus to ask (no D-Bus
    // session, or no accessibility bus installed).
    virtual std::optional<bool> isEnabled() = 0;
    // Switches accessibility on for the session. False when the desktop refused or did
    // not answer.
    virtual bool enable() = 0;
};

} // namespace glimso
