#pragma once

#include "platform/accessibility_switch.h"

namespace glimso {

// A switch the test sets; enabling turns it on unless the test makes it refuse.
class FakeAccessibilitySwitch : public AccessibilitySwitch {
public:
    std::optional<bool> state = true; // nothing: no accessibility bus
    bool refuses = false;
    int reads = 0;
    int enableRequests = 0;

    std::optional<bool> isEnabled() override
    {
        ++reads;
        return state;
    }
    bool enable() override
    {
        ++enableRequests;
        if (refuses || !state) return false;
        state = true;
        return true;
    }
};

} // namespace glimso
