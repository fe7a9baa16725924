/*
 * Reads and moves the pointer and turns the wheel through X requests. Callers work in points while
 * the server works in root pixels, so each position is divided or multiplied by m_scale on its way
 * through. Reading waits for a reply; the other two send their requests and then sync the
 * connection.
 */
#include "platform/x11/x11_input_service.h"

#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>

namespace glimso {
namespace {

constexpr uint8_t wheelUpButton = 4;
constexpr uint8_t wheelDownButton = 5;
// More notches than any real step needs; guards against a runaway caller.
constexpr int maxClicks = 100;

} // namespace

// A zero or negative scale becomes 1, so pointerPosition can divide by it.
X11InputService::X11InputService(std::shared_ptr<X11Connection> connection, double scale)
    : m_connection(std::move(connection)), m_scale(scale > 0 ? scale : 1)
{
}

std::optional<Point> X11InputService::pointerPosition()
{
    xcb_connection_t* c = m_connection->get();
    XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection->root()), nullptr));
    if (!reply) return std::nullopt;
    // At scale 2, root pixel 300 becomes point 150.
    return Point{reply->root_x / m_scale, reply->root_y / m_scale};
}

void X11InputService::warpPointer(Point to)
{
    xcb_connection_t* c = m_connection->get();
    // With no source window the move is unconditional, and with the root as destination the
    // coordinates are absolute.
    xcb_warp_pointer(c, XCB_NONE, m_connection->root(), 0, 0, 0, 0,
                     static_cast<int16_t>(std::lround(to.x * m_scale)),
                     static_cast<int16_t>(std::lround(to.y * m_scale)));
    m_connection->sync();
}

void X11InputService::scrollWheel(Point at, int clicks)
{
    // Zero clicks or a missing XTest extension returns before the pointer has moved.
    if (clicks == 0 || !m_connection->extensions().xtest) return;
    xcb_connection_t* c = m_connection->get();
    const xcb_window_t root = m_connection->root();
    // The wheel goes to the window under the pointer, so the pointer goes there first.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<int16_t>(std::lround(at.x * m_scale)),
                        static_cast<int16_t>(std::lround(at.y * m_scale)), 0);
    const uint8_t button = clicks > 0 ? wheelDownButton : wheelUpButton;
    // A press and release pair is one notch: clicks of -3 gives three pairs of button 4, and 250
    // is cut to 100 pairs of button 5.
    for (int i = 0; i < std::min(std::abs(clicks), maxClicks); ++i) {
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, root, 0, 0, 0);
    }
    m_connection->sync();
}

} // namespace glimso
