#pragma once

#include "platform/x11/display_layout.h"
#include "platform/x11/x11_connection.h"

#include <vector>

namespace glimso {

// The monitors the server knows: RandR 1.5 monitors, or Xinerama's heads where those are
// more; empty when neither answers (the caller then treats the root as one display).
std::vector<X11Monitor> queryX11Monitors(const X11Connection& connection);

} // namespace glimso
