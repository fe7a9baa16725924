#pragma once

#include <QIcon>

namespace glimso {

// Glimso's viewfinder mark, drawn at the sizes a tray asks for.
QIcon appIcon();

} // namespace glimso
