#pragma once

#include "platform/input_service.h"
#include "platform/wayland/portal_remote_desktop.h"
#include "platform/wayland/virtual_pointer.h"

#include <functional>
#include <memory>

namespace glimso {

// The pointer and scrolling on Wayland, where a desktop offers a way in: wlroots' virtual
// pointer or KWin's fake input, which scroll by points; without one, nothing can be done
// for another application and synthesizesInput() says so. The pointer is connected when
// a scrolling capture is asked for, and again at the next while it cannot be (KWin offers
// its fake input only once it has read Glimso's desktop entry). Positions are Qt's screen geometry, which there is the
// compositor's layout in points. The picture of the screen may show the pointer (a software
// pointer that wlroots draws into its copies, KDE's portal), so it is kept off what is
// pictured. Main thread.
//
// Elsewhere (GNOME) the desktop portal's RemoteDesktop session drives the pointer, which the
// desktop asks the user for at the start of a run (prepareScrolling); where the pointer
// is, nothing says there, so it is not put back.
class WaylandInputService : public InputService {
public:
    // `connect` makes the pointer; nothing for a desktop without a way in. `portal`
    // whether the desktop portal offers a pointer instead.
    using Connect = std::function<std::unique_ptr<VirtualPointer>()>;
    using PortalOffered = std::function<bool()>;
    explicit WaylandInputService(Connect connect = {}, PortalOffered portal = {});
    ~WaylandInputService() override;

    std::optional<Point> pointerPosition() override;
    void warpPointer(Point to) override;
    void scrollWheel(Point at, int clicks) override;
    void scrollPoints(Point at, double points) override;
    // Connects, where it has not yet: asked before every scrolling capture.
    bool synthesizesInput() const override;
    bool scrollsByPoints() const override { return m_pointer || m_portal; }
    bool pointerShowsInPictures() const override { return m_pointer || m_portal; }
    void prepareScrolling(std::function<void(std::optional<QString>)> ready) override;
    void endScrolling() override;

private:
    bool connected() const;            // the compositor's own pointer, connected now if it can be
    PortalRemoteDesktop* portal() const; // the portal, where there is no such pointer

    Connect m_connect;
    PortalOffered m_portalOffered;
    mutable std::unique_ptr<VirtualPointer> m_pointer;
    mutable std::unique_ptr<PortalRemoteDesktop> m_portal;
};

} // namespace glimso
