/*
 * Turns the window service's list into what the overlay can offer, ordinary windows and pop-up
 * menus, and defines the popup tables and rectangle text that the accessibility walks also use.
 * Both lists are filtered afresh from the service on each call and keep its order. Nothing is
 * cached here, so two calls may see different windows.
 */
#include "selection/detector.h"

#include "platform/accessibility_service.h"
#include "platform/window_service.h"

#include <cmath>

// Window lists and text forms; the accessibility walks live in detector_accessibility.cpp.
namespace glimso {
namespace {

// A rounded coordinate as a plain integer. Adding 0.0 turns -0 into 0, so -0.4 reads "0".
QString roundedText(double v)
{
    return QString::number(std::round(v) + 0.0, 'f', 0);
}

bool visible(double alpha) { return alpha > 0.01; } // false for NaN too

} // namespace

// Owns neither service: the reference and the pointer must stay valid as long as the detector
// does. The accessibility pointer may be null and is tested before use.
Detector::Detector(WindowService& windows, AccessibilityService* accessibility, int ownPid)
    : m_windows(windows), m_accessibility(accessibility), m_ownPid(ownPid)
{
}

bool Detector::isPopupRole(const QString& role)
{
    static const QStringList roles{"AXSheet", "AXPopover", "AXMenu", "AXDrawer"};
    return roles.contains(role);
}

bool Detector::isPopupSubrole(const QString& subrole)
{
    static const QStringList subroles{"AXApplicationDialog", "AXDialog",
                                      "AXSystemDialog",      "AXFloatingWindow",
                                      "AXSystemFloatingWindow", "AXApplicationAlertDialog"};
    return subroles.contains(subrole);
}

QString Detector::fmt(const Rect& r)
{
    return roundedText(r.minX()) + ',' + roundedText(r.minY()) + ' ' + roundedText(r.width()) + 'x'
        + roundedText(r.height());
}

void Detector::enableWebAccessibilityForRunningApps()
{
    if (!m_accessibility) return;
    // The set asks a process once however many windows it has.
    std::set<int> pids;
    for (const WindowEntry& e : m_windows.onScreenWindows())
        if (e.info.pid > 0 && e.info.pid != m_ownPid) pids.insert(e.info.pid);
    for (int pid : pids) m_accessibility->enableManualAccessibility(pid);
}

std::vector<WindowInfo> Detector::onScreenWindows(const std::set<uint32_t>& overlayIds) const
{
    std::vector<WindowInfo> result;
    for (const WindowEntry& e : m_windows.onScreenWindows()) {
        if (e.layer != WindowLayer::normal || e.info.id == 0) continue;
        // Only the listed overlays of this process are dropped. Its other windows stay in the
        // list, although axChain refuses to look inside them.
        if (e.info.pid == m_ownPid && overlayIds.contains(e.info.id)) continue;
        const Rect& r = e.info.rect;
        // The sizes are tested as "not greater than" so that a NaN side is rejected too. A side of
        // exactly 40 is also out.
        if (r.isNull() || !visible(e.alpha) || !(r.width() > 40) || !(r.height() > 40)) continue;
        WindowInfo info = e.info;
        if (info.owner.isEmpty()) info.owner = QStringLiteral("Window");
        result.push_back(std::move(info));
    }
    return result;
}

std::vector<WindowInfo> Detector::menuWindows() const
{
    std::vector<WindowInfo> result;
    for (const WindowEntry& e : m_windows.onScreenWindows()) {
        // Unlike onScreenWindows, this leaves out every window of this process, so no overlay ids
        // are needed.
        if (e.layer != WindowLayer::menu || e.info.id == 0 || e.info.pid == m_ownPid) continue;
        const Rect& r = e.info.rect;
        if (r.isNull() || !visible(e.alpha) || !(r.width() > 8) || !(r.height() > 8)) continue;
        // The desktop has no menu-bar window, so every listed menu is a pop-up menu.
        result.push_back({e.info.id, r, e.info.pid, QStringLiteral("Menu")});
    }
    return result;
}

} // namespace glimso
