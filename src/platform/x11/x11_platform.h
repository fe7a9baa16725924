#pragma once

#include <QStringList>
#include <optional>

namespace glimso {

struct Platform;

// Puts the X11 screen, window, input, access and hot-key services into the platform.
// False, with the platform untouched, when no X server answers.
bool installX11Services(Platform& platform, double devicePixelRatio);

// The names of the X server's monitors (RandR), to tell XWayland by; nothing when no X
// server answers on DISPLAY.
std::optional<QStringList> x11MonitorNames();

} // namespace glimso
