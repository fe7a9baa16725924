#pragma once

#include "core/geometry.h"

#include <vector>

namespace glimso::FrozenChoice {

// Whether some open menu or remembered popup overlaps the selection by at least 1 × 1
// point, so that the capture must be cut from the frozen image.
bool mustUseFrozen(const Rect& selection, const std::vector<Rect>& openMenus);

} // namespace glimso::FrozenChoice
