/*
 * Builds the one-line label drawn with a selection and works out the box behind it. The text()
 * overload that takes the model reads candidates, level, lock and warning from it, lets name() and
 * hint() word the pick, and passes the result to the other text(), which puts size and lock in
 * front. Optional pieces bring their own leading separator, so an absent one adds nothing. No
 * state is kept between calls, and layout() needs the measured size of the finished text.
 */
#include "selection/overlay_label.h"

#include "platform/accessibility_service.h"
#include "selection/overlay_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace glimso::OverlayLabel {

namespace {

const QString kSeparator = QStringLiteral("  ·  ");

} // namespace

QString accessibilityWarning(bool accessibilityEnabled)
{
    if (accessibilityEnabled) return {};
    return kSeparator
        + QCoreApplication::translate("OverlayLabel", "⚠︎ Accessibility permission off: only windows detected");
}

QString accessibilityWarning(AccessibilityService* service)
{
    return accessibilityWarning(service && service->isEnabled());
}

QString noWindowsWarning()
{
    return kSeparator
        + QCoreApplication::translate("OverlayLabel",
                                      "⚠︎ Wayland shows no windows to other applications: screens, detected and drawn areas only");
}

namespace {

QString keys(PickMode mode)
{
    switch (mode) {
    case PickMode::text:
        return QCoreApplication::translate(
            "OverlayLabel", "Text: click a paragraph to copy it  ·  scroll or ↑↓ to change  ·  drag for an area  ·  Esc");
    case PickMode::scroll:
        return QCoreApplication::translate(
            "OverlayLabel",
            "Scrolling: pick the area to scroll  ·  scroll or ↑↓ to change  ·  drag for custom  ·  T copy text  ·  Esc");
    // Leaves for the return below the switch, so a value outside the enum gets the image wording
    // too.
    case PickMode::image: break;
    }
    return QCoreApplication::translate(
        "OverlayLabel", "scroll or ↑↓ to change  ·  Alt smallest  ·  drag for custom  ·  T copy text  ·  Esc");
}

} // namespace

QString hint(int level, int count, const QString& axWarning, PickMode mode)
{
    // Levels count from 0 and are shown from 1: level 1 of 5 reads "2/5".
    return QStringLiteral("   ") + QString::number(level + 1) + u'/' + QString::number(count) + kSeparator
        + keys(mode) + axWarning;
}

QString name(const std::vector<Candidate>& candidates, int level, bool manual,
             const QString& axWarning, PickMode mode)
{
    if (manual) return QCoreApplication::translate("OverlayLabel", "Manual selection");
    // A model starts at level 1 with no candidates, so the index can lie past the end; the label
    // is then left out and the hint still shown.
    const bool inRange = level >= 0 && level < int(candidates.size());
    return (inRange ? candidates[level].label : QString())
        + hint(level, int(candidates.size()), axWarning, mode);
}

QString lockText(SizeLock lock)
{
    switch (lock) {
    case SizeLock::off: return {};
    case SizeLock::sameAsLast:
        return kSeparator + QCoreApplication::translate("OverlayLabel", "Same size as last capture");
    case SizeLock::r16x9: return kSeparator + QStringLiteral("16:9");
    case SizeLock::r4x3: return kSeparator + QStringLiteral("4:3");
    case SizeLock::r1x1: return kSeparator + QStringLiteral("1:1");
    }
    return {};
}

QString wholePoints(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Truncated first because formatting with no decimals would round: 639.7 must read 639, not
    // 640.
    return QString::number(std::trunc(value), 'f', 0);
}

QString text(const Rect& selection, SizeLock lock, const QString& name)
{
    return wholePoints(selection.width()) + QStringLiteral(" × ") + wholePoints(selection.height())
        + lockText(lock) + kSeparator + name;
}

QString text(const OverlayModel& model, const Rect& selection)
{
    const QString picked = name(model.candidates(), model.level(), model.dragRect().has_value(),
                                model.inputs().axWarning, model.inputs().mode);
    return text(selection, model.inputs().sizeLock, picked);
}

Layout layout(const Rect& selection, Size textSize, const Rect& bounds)
{
    // 8 points of padding left and right, 4 above and below; the text origin returned at the end
    // relies on the same numbers.
    const double width = textSize.width + 16;
    const double height = textSize.height + 8;
    double x = selection.minX();
    double y = selection.minY() - textSize.height - 12;
    // With text 14 high and the screen starting at 0, a selection at y 100 puts the box at 74 to
    // 96. One starting above y 30 would bring the box closer than 4 points to the top edge, so the
    // label moves inside.
    if (y < bounds.minY() + 4) {
        x = selection.minX() + 6;
        y = selection.minY() + 6;
    }
    x = std::min(bounds.maxX() - width - 4, x);
    // A label wider than the screen keeps its start (the size) in view.
    x = std::max(bounds.minX(), x);
    return {Rect(x, y, width, height), Point{x + 8, y + 4}};
}

} // namespace glimso::OverlayLabel
