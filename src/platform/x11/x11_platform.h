#pragma once

namespace glimso {

struct Platform;

// Puts the X11 screen, window, input, access and hot-key services into the platform.
// False, with the platform untouched, when no X server answers.
bool installX11Services(Platform& platform, double devicePixelRatio);

} // namespace glimso
