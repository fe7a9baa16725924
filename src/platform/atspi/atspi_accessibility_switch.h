#pragma once

#include "platform/accessibility_switch.h"

namespace glimso {

// The AT-SPI bus's switch: the `IsEnabled` property of `org.a11y.Status` on the session
// bus's `org.a11y.Bus`. Turning it on also sets GNOME's `toolkit-accessibility` key where
// that schema is installed, so the desktop's own settings agree and the choice lasts
// beyond this session.
class AtspiAccessibilitySwitch : public AccessibilitySwitch {
public:
    // Each D-Bus call waits at most this long; the monitor reads every second on the main
    // thread, so a bus that is busy costs a short pause at worst.
    static constexpr int readTimeoutMs = 250;
    static constexpr int writeTimeoutMs = 500;

    std::optional<bool> isEnabled() override;
    bool enable() override;

    // Whether a session bus is there to ask. Without an address libdbus (and GIO) would
    // start a session bus of their own.
    static bool sessionBusExpected();
};

} // namespace glimso
