#pragma once

#include "platform/input_service.h"
#include "platform/wayland/virtual_pointer.h"

#include <functional>
#include <memory>

namespace glimso {

// The pointer and scrolling on Wayland, where a desktop offers a way in: wlroots' virtual
// pointer or KWin's fake input, which scroll by points; without one, nothing can be done
// for another application and synthesizesInput() says so. The pointer is connected when
// first needed, and again while it cannot be (KWin offers its fake input only once it has
// read Glimso's desktop entry). Positions are Qt's screen geometry, which there is the
// compositor's layout in points. The picture of the screen may show the pointer (a software
// pointer that wlroots draws into its copies, KDE's portal), so it is kept off what is
// pictured. Main thread.
class WaylandInputService : public InputService {
public:
    // `connect` makes the pointer; nothing for a desktop without a way in.
    using Connect = std::function<std::unique_ptr<VirtualPointer>()>;
    explicit WaylandInputService(Connect connect = {});
    ~WaylandInputService() override;

    std::optional<Point> pointerPosition() override;
    void warpPointer(Point to) override;
    void scrollWheel(Point at, int clicks) override;
    void scrollPoints(Point at, double points) override;
    bool synthesizesInput() const override { return pointer(); }
    bool scrollsByPoints() const override { return pointer(); }
    bool pointerShowsInPictures() const override { return pointer(); }

private:
    VirtualPointer* pointer() const;

    Connect m_connect;
    mutable std::unique_ptr<VirtualPointer> m_pointer;
};

} // namespace glimso
