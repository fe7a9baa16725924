#pragma once

#include "platform/window_service.h"
#include "platform/x11/x11_connection.h"

#include <QRect>
#include <memory>
#include <optional>
#include <vector>

namespace glimso {

// A top-level window with what the captures need beside its list entry.
struct X11Window {
    WindowEntry entry;
    QRect frame;        // the top-level's outer rectangle (border included), root pixels
    QRect visible;      // the window as the user sees it, root pixels
    uint8_t depth = 24; // 32 for windows with an alpha channel
};

// Reads the window tree: top-levels from the root's children (bottom to top, so reversed),
// each one's client window (the descendant carrying WM_STATE), its bounds, decorations,
// type, opacity, process and name. All requests of a step go out before any reply is read,
// so a listing costs a handful of round trips however many windows there are.
class X11WindowList {
public:
    X11WindowList(std::shared_ptr<X11Connection> connection, double scale);

    // Visible windows, front to back; docks, desktops, tooltips and notifications left out.
    std::vector<X11Window> list() const;
    // One top-level, when it is still visible and listable.
    std::optional<X11Window> find(uint32_t topLevel) const;
    // _NET_ACTIVE_WINDOW of the root, when the window manager sets it.
    std::optional<uint32_t> activeWindow() const;

    double scale() const { return m_scale; }

private:
    std::vector<X11Window> describe(const std::vector<xcb_window_t>& topLevels) const;

    std::shared_ptr<X11Connection> m_connection;
    double m_scale;
};

} // namespace glimso
