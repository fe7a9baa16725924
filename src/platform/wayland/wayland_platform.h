#pragma once

namespace glimso {

struct Platform;

// Puts the Wayland screen, window, input, access, hot-key and clipboard services into the
// platform. The rest (files, mail, sounds, text recognition) is the same as on X11.
void installWaylandServices(Platform& platform);

} // namespace glimso
