#pragma once

#include "platform/input_service.h"
#include "platform/x11/x11_connection.h"

#include <memory>

namespace glimso {

// Pointer and wheel on X11: QueryPointer, WarpPointer and XTest button 4/5 clicks.
class X11InputService : public InputService {
public:
    X11InputService(std::shared_ptr<X11Connection> connection, double scale);

    std::optional<Point> pointerPosition() override;
    void warpPointer(Point to) override;
    void scrollWheel(Point at, int clicks) override;

private:
    std::shared_ptr<X11Connection> m_connection;
    double m_scale;
};

} // namespace glimso
