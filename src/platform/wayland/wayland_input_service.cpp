/*
 * Drives the pointer through one of two back ends, the compositor's own pointer or the portal's
 * session, with the first preferred whenever both exist. Only synthesizesInput and
 * prepareScrolling create them; the moving and scrolling calls use what is there and otherwise do
 * nothing. A scrolling run therefore goes through prepareScrolling first and endScrolling last.
 */
#include "platform/wayland/wayland_input_service.h"

#include "diagnostics/app_log.h"

#include <QGuiApplication>
#include <QScreen>

namespace glimso {

namespace {

// The box around every screen: what the virtual pointer's positions are fractions of.
Rect layoutBox()
{
    // Two 1920x1080 screens at 0,0 and 1920,0 give one box of 3840x1080.
    Rect box = Rect::null();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return box;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        if (!g.isEmpty()) box = box.united(Rect(g.x(), g.y(), g.width(), g.height()));
    }
    return box;
}

} // namespace

WaylandInputService::WaylandInputService(Connect connect, PortalOffered portal)
    : m_connect(std::move(connect)), m_portalOffered(std::move(portal))
{
}
WaylandInputService::~WaylandInputService() = default;

bool WaylandInputService::connected() const
{
    // Tried again on each call until it succeeds, then kept for the life of the service.
    if (!m_pointer && m_connect) {
        m_pointer = m_connect();
        if (m_pointer)
            AppLog::info(QStringLiteral("platform"), m_pointer->isKWinFakeInput()
                                                         ? QStringLiteral("input through KWin's fake input")
                                                         : QStringLiteral("input through a virtual pointer"));
    }
    return bool(m_pointer);
}

PortalRemoteDesktop* WaylandInputService::portal() const
{
    // Not made while the compositor's pointer exists. One made earlier stays, even if that pointer
    // connects later.
    if (!m_portal && !m_pointer && m_portalOffered && m_portalOffered()) {
        m_portal = std::make_unique<PortalRemoteDesktop>(PortalRemoteDesktop::tokenPath());
        AppLog::info(QStringLiteral("platform"), QStringLiteral("input through the desktop portal's remote desktop"));
    }
    return m_portal.get();
}

bool WaylandInputService::synthesizesInput() const { return connected() || portal(); }

// `ready` runs before this returns when no portal is needed, and also when there is no back end at
// all.
void WaylandInputService::prepareScrolling(std::function<void(std::optional<QString>)> ready)
{
    // The compositor's own pointer where it has come since (KWin reading the entry), else
    // the portal, which may ask the user.
    if (connected() || !portal()) return ready(std::nullopt);
    m_portal->open(std::move(ready));
}

void WaylandInputService::endScrolling()
{
    // The member, not portal(): ending a run must not create a session.
    if (m_portal) m_portal->close();
}

std::optional<Point> WaylandInputService::pointerPosition()
{
    if (!m_pointer || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const auto place = m_pointer->locate();
    if (!place) return std::nullopt;
    // The place is relative to its output, so the screen's origin is added: 100,50 on a screen at
    // 1920,0 becomes 2020,50. An output Qt does not know by that name gives nothing.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name() == place->output)
            return Point{screen->geometry().x() + place->at.x, screen->geometry().y() + place->at.y};
    return std::nullopt;
}

void WaylandInputService::warpPointer(Point to)
{
    if (m_pointer)
        m_pointer->moveTo(to, layoutBox());
    else if (m_portal)
        m_portal->moveTo(to);
}

void WaylandInputService::scrollWheel(Point at, int clicks)
{
    if (clicks == 0) return;
    if (m_pointer) return m_pointer->scrollNotches(at, layoutBox(), clicks);
    if (!m_portal) return;
    // The portal's scroll takes no position, so the pointer has to be moved there first.
    m_portal->moveTo(at);
    m_portal->scrollNotches(clicks);
}

void WaylandInputService::scrollPoints(Point at, double points)
{
    if (points == 0) return;
    if (m_pointer) return m_pointer->scrollPoints(at, layoutBox(), points);
    if (!m_portal) return;
    m_portal->moveTo(at);
    m_portal->scrollPoints(points);
}

} // namespace glimso
