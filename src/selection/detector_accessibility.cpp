/*
 * Walks the element chains that the accessibility service returns, innermost element first, and
 * turns them into focus lists, a menu outline and pick candidates. The three walks share the same
 * pattern: refuse this process and a missing service, query with a deadline, then go outwards up
 * to a fixed limit. The small helpers first normalise empty roles, empty subroles and null frames,
 * so that the walks have one form of "missing" to test. Only axChain changes the detector's state:
 * it leaves a status and a list of skipped elements that describe its latest call.
 */
#include "selection/detector.h"

#include "platform/accessibility_service.h"
#include "selection/popup_geometry.h"

#include <QCoreApplication>
#include <cmath>

// The detector's accessibility walks: focus chain, menu outline and the chain under the
// pointer.
namespace glimso {
namespace {

constexpr size_t kFocusLimit = 12;
constexpr size_t kMenuLimit = 6;
constexpr size_t kChainLimit = 40;
constexpr double kMinimumSide = 24;
constexpr int kIllegalArgument = -25201; // the accessibility API's code for a bad argument

const QString kApplication = QStringLiteral("AXApplication");

// Hit tests take single-precision coordinates; nothing when the point cannot be one.
std::optional<Point> hitPoint(Point p)
{
    // The check has to follow the narrowing: 1e39 is finite as a double but beyond the range of a
    // float.
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return Point{x, y};
}

QString roleOf(const AccessibleElement& e)
{
    return e.role.isEmpty() ? QStringLiteral("?") : e.role;
}

// An empty subrole is no subrole.
std::optional<QString> subroleOf(const AccessibleElement& e)
{
    if (!e.subrole || e.subrole->isEmpty()) return std::nullopt;
    return e.subrole;
}

QString roleText(const QString& role, const std::optional<QString>& subrole)
{
    return role + '/' + subrole.value_or(QStringLiteral("-"));
}

// A null rectangle counts as no frame, so callers need a single test.
std::optional<Rect> frameOf(const AccessibleElement& e)
{
    if (!e.frame || e.frame->isNull()) return std::nullopt;
    return e.frame;
}

// The frame of the element's parent: the next one out in the chain.
std::optional<Rect> parentFrame(const std::vector<AccessibleElement>& chain, size_t i)
{
    // The outermost element has no parent in the chain and gives nothing.
    return i + 1 < chain.size() ? frameOf(chain[i + 1]) : std::nullopt;
}

QString labelFor(const QString& role, const std::optional<QString>& subrole)
{
    // The one role shown in words: the overlay names a window as its own candidate does.
    if (role == QLatin1String("AXWindow")) return QCoreApplication::translate("OverlayModel", "Window");
    QString label = subrole ? role + QStringLiteral(" · ") + *subrole : role;
    // Strips the prefix from both parts at once: "AXGroup" with subrole "AXDialog" reads "Group ·
    // Dialog".
    return label.remove(QStringLiteral("AX"));
}

} // namespace

// Returns an empty list for this process, without a service and after a failed query alike, so
// callers cannot tell these cases apart.
std::vector<FocusedElement> Detector::focusedElements(int pid)
{
    if (pid == m_ownPid || !m_accessibility) return {};
    const AccessibleChain chain =
        m_accessibility->focusedElement(pid, AccessibilityService::pointerDeadline);
    if (!chain.ok()) return {};
    std::vector<FocusedElement> result;
    for (size_t i = 0; i < chain.elements.size() && i < kFocusLimit; ++i) {
        const AccessibleElement& e = chain.elements[i];
        const QString role = roleOf(e);
        // The application ends the walk and is not listed itself.
        if (role == kApplication) break;
        result.push_back({role, subroleOf(e), frameOf(e)});
    }
    return result;
}

// Elements without a frame are left out, so positions here need not match those in
// focusedElements.
std::vector<Rect> Detector::focusedFrames(int pid)
{
    std::vector<Rect> frames;
    for (const FocusedElement& e : focusedElements(pid))
        if (e.frame) frames.push_back(*e.frame);
    return frames;
}

QStringList Detector::focusedChain(int pid)
{
    QStringList lines;
    // A line reads "AXTextField/- 10,21 301x199", with the dash standing for a missing subrole.
    for (const FocusedElement& e : focusedElements(pid))
        lines << roleText(e.role, e.subrole) + ' '
                + (e.frame ? fmt(*e.frame) : QStringLiteral("no frame"));
    if (lines.isEmpty()) lines << QStringLiteral("no focused element");
    return lines;
}

std::optional<Rect> Detector::axMenuFrame(int pid, const Rect& window)
{
    if (pid == m_ownPid || !m_accessibility || window.isNull()) return std::nullopt;
    // The centre is used because it lies within the menu whatever its margins or rounded corners
    // are.
    const std::optional<Point> at = hitPoint(window.center());
    if (!at) return std::nullopt;
    const AccessibleChain chain =
        m_accessibility->elementAt(*at, pid, AccessibilityService::menuDeadline);
    if (!chain.ok()) return std::nullopt;
    for (size_t i = 0; i < chain.elements.size() && i < kMenuLimit; ++i) {
        const AccessibleElement& e = chain.elements[i];
        // A menu ends the search even when it has no frame, and the answer is then nothing. A
        // popover without a frame does not: the walk goes on to its parents.
        if (e.role == QLatin1String("AXMenu")) return frameOf(e);
        if (e.role == QLatin1String("AXPopover"))
            if (const auto frame = frameOf(e))
                return PopupGeometry::popoverBody(*frame, parentFrame(chain.elements, i));
    }
    return std::nullopt;
}

std::vector<Candidate> Detector::axChain(Point point, int pid, const Rect& clip)
{
    // Cleared before the first return, so an early exit never shows the skipped elements of an
    // earlier call.
    m_lastAXSkipped.clear();
    if (pid == m_ownPid) {
        m_lastAXStatus = QStringLiteral("skipped (own app)");
        return {};
    }
    AccessibleChain chain;
    const std::optional<Point> at = hitPoint(point);
    // A missing service is recorded as an outcome so that it takes the same error path as a failed
    // query. With a service but no usable point, no query is made and the chain stays as
    // constructed.
    if (!m_accessibility)
        chain.outcome = AccessibilityOutcome::unavailable;
    else if (at)
        chain = m_accessibility->elementAt(*at, pid, AccessibilityService::pointerDeadline);
    if (!chain.ok() || chain.elements.empty()) {
        // An unusable point takes precedence over the chain's own outcome, even when the service
        // is missing as well. A successful query that found no elements also ends here.
        const int code = at ? accessibilityErrorCode(chain.outcome) : kIllegalArgument;
        m_lastAXStatus = QStringLiteral("hit-test error ") + QString::number(code);
        return {};
    }

    std::vector<Candidate> candidates;
    size_t walked = 0;
    for (size_t i = 0; i < chain.elements.size() && walked < kChainLimit; ++i) {
        const AccessibleElement& e = chain.elements[i];
        // Counted before any test, so the status includes skipped elements and the application
        // that ends the walk. A button, a window and the application give 3 walked and at most 2
        // used.
        ++walked;
        const QString role = roleOf(e);
        if (role == kApplication) break;
        const std::optional<QString> subrole = subroleOf(e);
        const std::optional<Rect> frame = frameOf(e);
        if (!frame) {
            m_lastAXSkipped << roleText(role, subrole) + QStringLiteral(" no frame");
            continue;
        }
        const Rect r = role == QLatin1String("AXPopover")
            ? PopupGeometry::popoverBody(*frame, parentFrame(chain.elements, i))
            : *frame;
        // The tests below judge the part inside the clip, not the whole element: one 100 points
        // wide with 20 of them inside is skipped as too small. The order matters, since an empty
        // intersection has no meaningful size or position to test.
        const Rect c = r.intersected(clip);
        QString reason;
        if (c.isNull())
            reason = QStringLiteral("outside window");
        else if (c.width() < kMinimumSide || c.height() < kMinimumSide)
            reason = QStringLiteral("smaller than 24 pt");
        else if (!c.contains(point))
            reason = QStringLiteral("not under cursor");
        if (!reason.isEmpty()) {
            // The log shows the unclipped rectangle, which lets a reader see why an element fell
            // outside.
            m_lastAXSkipped << roleText(role, subrole) + ' ' + fmt(r) + ' ' + reason;
            continue;
        }
        const bool preferred = isPopupRole(role) || (subrole && isPopupSubrole(*subrole));
        // Rounding to whole points comes last, so the size and cursor tests use exact values. The
        // role and subrole are kept beside the label because the label has lost its prefixes and
        // may be translated.
        candidates.push_back({c.integral(), labelFor(role, subrole), preferred, false,
                              QStringLiteral("ax"), role, subrole});
    }
    m_lastAXStatus = QStringLiteral("ok, %1 elements walked, %2 used")
                         .arg(walked)
                         .arg(candidates.size());
    return candidates;
}

} // namespace glimso
