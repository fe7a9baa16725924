#pragma once

#include "platform/input_service.h"
#include "platform/wayland/virtual_pointer.h"

#include <memory>

namespace glimso {

// The pointer and scrolling on Wayland, where a desktop offers a way in: wlroots' virtual
// pointer, which scrolls by points; without one, nothing can be done for another
// application and synthesizesInput() says so. Positions are Qt's screen geometry, which on
// wlroots is the compositor's layout in points. The compositor draws a software pointer
// into its copies of the screen (headless and nested outputs, some drivers), so the
// pointer is kept off what is pictured. Main thread.
class WaylandInputService : public InputService {
public:
    explicit WaylandInputService(std::unique_ptr<VirtualPointer> pointer = nullptr);
    ~WaylandInputService() override;

    std::optional<Point> pointerPosition() override;
    void warpPointer(Point to) override;
    void scrollWheel(Point at, int clicks) override;
    void scrollPoints(Point at, double points) override;
    bool synthesizesInput() const override { return bool(m_pointer); }
    bool scrollsByPoints() const override { return bool(m_pointer); }
    bool pointerShowsInPictures() const override { return bool(m_pointer); }

private:
    std::unique_ptr<VirtualPointer> m_pointer;
};

} // namespace glimso
