#pragma once

#include "core/geometry.h"
#include "selection/candidate.h"
#include "settings/setting_enums.h"

#include <QString>
#include <optional>
#include <vector>

namespace glimso {
class AccessibilityService;
class OverlayModel;

// What the pick is for: an image, the text under the click, or a scrolling capture.
enum class PickMode { image, text, scroll };
}

// The overlay's label: the selection's size, the size lock, what is picked and how to
// change it, and where its box goes.
namespace glimso::OverlayLabel {

// "  ·  ⚠︎ Accessibility permission off: only windows detected" when the desktop's
// accessibility is off (or there is no service at all), else "".
QString accessibilityWarning(bool accessibilityEnabled);
QString accessibilityWarning(AccessibilityService* service);
// In its place where the desktop lists no windows (Wayland): then neither window nor
// element candidates exist, whatever accessibility says.
QString noWindowsWarning();

// "   2/5  ·  scroll or ↑↓ to change  ·  …  ·  Esc" followed by the warning. A text or
// scrolling pick says so first ("Text: click a paragraph…"); a text pick does not offer
// T, which would do what its click does.
QString hint(int level, int count, const QString& axWarning, PickMode mode = PickMode::image);

// The picked candidate's label and the hint, or "Manual selection" for a dragged or
// nudged rectangle.
QString name(const std::vector<Candidate>& candidates, int level, bool manual,
             const QString& axWarning, PickMode mode = PickMode::image);

// "" without a lock, else "  ·  16:9" and the like.
QString lockText(SizeLock lock);

// Whole points, cut towards zero; "0" for anything not finite.
QString wholePoints(double value);

// "640 × 480  ·  16:9  ·  Window · Files   2/5  ·  …"
QString text(const Rect& selection, SizeLock lock, const QString& name);

// The whole label for the model's current selection.
QString text(const OverlayModel& model, const Rect& selection);

struct Layout {
    Rect box;         // the rounded background
    Point textOrigin; // top-left of the text
};

// Above the selection, ending 4 points over it; inside its top-left corner when there is
// no room above; pushed left to end 4 points before the screen's right edge.
Layout layout(const Rect& selection, Size textSize, const Rect& bounds);

} // namespace glimso::OverlayLabel
