#pragma once

#include "platform/hotkey_service.h"

#include <QString>
#include <memory>

namespace glimso {

// The services Glimso asks of the desktop, chosen once at start-up.
struct Platform {
    QString name; // "x11" or "fake"
    std::unique_ptr<HotKeyService> hotKeys;

    // GLIMSO_PLATFORM=fake gives the scripted fake (tests); otherwise the desktop's own
    // services. Until the X11 services exist, the fake stands in for them.
    static std::unique_ptr<Platform> create();
};

} // namespace glimso
