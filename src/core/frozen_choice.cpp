#include "core/frozen_choice.h"

#include <algorithm>

namespace glimso::FrozenChoice {

bool mustUseFrozen(const Rect& selection, const std::vector<Rect>& openMenus)
{
    // A menu merely touching the selection (a thin strip) does not spoil the clean capture.
    return std::any_of(openMenus.begin(), openMenus.end(), [&](const Rect& menu) {
        const Rect overlap = selection.intersected(menu);
        return !overlap.isNull() && overlap.width() >= 1 && overlap.height() >= 1;
    });
}

} // namespace glimso::FrozenChoice
