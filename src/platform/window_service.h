#pragma once

#include "core/window_info.h"

#include <QString>
#include <optional>

class QWindow;
#include <vector>

namespace glimso {

// What kind of window an entry is. Docks, panels, desktops, tooltips and notifications are
// never listed.
enum class WindowLayer {
    normal, // ordinary windows and dialogs
    menu,   // an open pop-up, drop-down or combo-box menu
};

// One entry of the window list.
struct WindowEntry {
    WindowInfo info;      // info.id is the window as the user sees it (its frame)
    uint32_t client = 0;  // the application's own window inside the frame; == info.id
                          // for windows without a frame
    WindowLayer layer = WindowLayer::normal;
    double alpha = 1;     // whole-window opacity, 0 to 1
    QString title;        // empty when the window has none
    WindowKind kind = WindowKind::normal;
    bool modal = false;   // kept above its parent until dismissed

    friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

// The desktop's windows. Synchronous; any thread.
class WindowService {
public:
    virtual ~WindowService() = default;

    // Every visible window, ordinary windows and open menus alike, front to back.
    virtual std::vector<WindowEntry> onScreenWindows() = 0;
    // The window holding the keyboard focus, as the window manager reports it (a client
    // or a frame id); nothing when none is active or the desktop does not say.
    virtual std::optional<uint32_t> activeWindow() = 0;
    // Whether the desktop shows its windows at all: Wayland shows a client none, so the
    // pick offers no window or element candidates there.
    virtual bool listsWindows() const { return true; }
    // Puts one of Glimso's own windows, made but not yet shown, on every workspace
    // (virtual desktop) where the desktop lets a client ask. Main thread only.
    virtual void showOnAllWorkspaces(QWindow* window) { (void)window; }
};

} // namespace glimso
