#pragma once

#include "core/geometry.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace glimso {

// Glimso's own windows (a notice balloon, an open dialog) off the screen over an area while
// something is captured there repeatedly: they would show in the pictures, and the wheel
// would turn over them instead of the application below. Shown again when this ends.
class HiddenOwnWindows {
public:
    // Hides every visible top-level window of ours that overlaps `area` (global points);
    // every one where the windows' places are not known (Wayland tells a client none).
    explicit HiddenOwnWindows(const Rect& area) : HiddenOwnWindows(area, placesKnown()) {}
    HiddenOwnWindows(const Rect& area, bool placesKnown);
    static bool placesKnown();
    ~HiddenOwnWindows();
    HiddenOwnWindows(const HiddenOwnWindows&) = delete;
    HiddenOwnWindows& operator=(const HiddenOwnWindows&) = delete;

    int count() const { return int(m_hidden.size()); }

private:
    std::vector<QPointer<QWidget>> m_hidden;
};

} // namespace glimso
