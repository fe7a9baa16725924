#pragma once

#include "core/geometry.h"
#include "core/window_info.h"
#include "selection/candidate.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace glimso {

class AccessibilityService;
class WindowService;

// One element of an application's focus chain.
struct FocusedElement {
    QString role;
    std::optional<QString> subrole;
    std::optional<Rect> frame;

    friend bool operator==(const FocusedElement&, const FocusedElement&) = default;
};

// Answers the overlay's questions about what is on the screen: windows front to back, open
// menus, accessibility elements under a point, the focused element, a menu's outline. One
// instance per application (explicit, not a singleton); main thread only, except
// visualRects. The accessibility service may be absent: then every accessibility answer is
// empty and the overlay still offers windows, menus and detected areas.
class Detector {
public:
    // `ownPid` is this process: its windows are never asked about.
    Detector(WindowService& windows, AccessibilityService* accessibility, int ownPid);

    // Popup-like roles and subroles.
    static bool isPopupRole(const QString& role);
    static bool isPopupSubrole(const QString& subrole);

    // "minX,minY widthxheight", each rounded half away from zero: "10,21 301x199".
    static QString fmt(const Rect& r);

    // Asks every application with a window to expose web content (a no-op on most desktops).
    void enableWebAccessibilityForRunningApps();

    // Ordinary windows front to back, larger than 40 × 40 points and visible, without the
    // given overlay windows of this process. A window without an owner is owned by "Window".
    std::vector<WindowInfo> onScreenWindows(const std::set<uint32_t>& overlayIds) const;

    // Open pop-up menus of other processes (owner "Menu"), larger than 8 × 8 points.
    std::vector<WindowInfo> menuWindows() const;

    // The focused element and its parents (at most 12), without the application.
    std::vector<FocusedElement> focusedElements(int pid);
    std::vector<Rect> focusedFrames(int pid);
    // "role/subrole fmt" per focused element, or the single entry "no focused element".
    QStringList focusedChain(int pid);

    // The outline of the open menu (or popover body) at the centre of a menu window.
    std::optional<Rect> axMenuFrame(int pid, const Rect& window);

    // Accessibility candidates under `point`, innermost first, clipped to `clip`. Leaves
    // lastAXStatus and lastAXSkipped behind for the candidate log.
    std::vector<Candidate> axChain(Point point, int pid, const Rect& clip);

    // Image analysis of one frozen display, in display-local points (any thread).
    static std::vector<Rect> visualRects(const QImage& image, Size pointSize);

    const QString& lastAXStatus() const { return m_lastAXStatus; }
    const QStringList& lastAXSkipped() const { return m_lastAXSkipped; }

private:
    WindowService& m_windows;
    AccessibilityService* m_accessibility;
    int m_ownPid;
    QString m_lastAXStatus;
    QStringList m_lastAXSkipped;
};

} // namespace glimso
