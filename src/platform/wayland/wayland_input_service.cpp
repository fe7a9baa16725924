#include "platform/wayland/wayland_input_service.h"

#include <QGuiApplication>
#include <QScreen>

namespace glimso {

namespace {

// The box around every screen: what the virtual pointer's positions are fractions of.
Rect layoutBox()
{
    Rect box = Rect::null();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return box;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        if (!g.isEmpty()) box = box.united(Rect(g.x(), g.y(), g.width(), g.height()));
    }
    return box;
}

} // namespace

WaylandInputService::WaylandInputService(std::unique_ptr<VirtualPointer> pointer) : m_pointer(std::move(pointer)) {}
WaylandInputService::~WaylandInputService() = default;

std::optional<Point> WaylandInputService::pointerPosition()
{
    if (!m_pointer || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const auto place = m_pointer->locate();
    if (!place) return std::nullopt;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name() == place->output)
            return Point{screen->geometry().x() + place->at.x, screen->geometry().y() + place->at.y};
    return std::nullopt;
}

void WaylandInputService::warpPointer(Point to)
{
    if (m_pointer) m_pointer->moveTo(to, layoutBox());
}

void WaylandInputService::scrollWheel(Point at, int clicks)
{
    if (!m_pointer || clicks == 0) return;
    m_pointer->scrollNotches(at, layoutBox(), clicks);
}

void WaylandInputService::scrollPoints(Point at, double points)
{
    if (!m_pointer || points == 0) return;
    m_pointer->scrollPoints(at, layoutBox(), points);
}

} // namespace glimso
