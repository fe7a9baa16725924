/*
 * Captures a region of the root window, a single window, or one application's windows painted onto
 * a canvas. Areas are worked out in server pixels using the window list's scale, the grabber reads
 * them, and the result carries its area back in points. The two window captures read each window's
 * own pixmap, so they depend on the redirection requested in the constructor. Each capture holds
 * m_mutex while it uses the grabber.
 */
#include "platform/x11/x11_screen_service.h"

#include "core/image.h"
#include "platform/x11/display_layout.h"
#include "platform/x11/x11_displays.h"

#include <xcb/composite.h>

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

namespace glimso {

X11ScreenService::X11ScreenService(std::shared_ptr<X11Connection> connection,
                                   std::shared_ptr<X11WindowList> windows)
    : m_connection(std::move(connection)), m_windows(std::move(windows)), m_grabber(m_connection)
{
    xcb_connection_t* c = m_connection->get();
    if (m_connection->extensions().composite) {
        // Automatic redirection: the server still draws the screen itself, but keeps every
        // top-level's pixels in a pixmap of its own, covered parts included.
        XcbReply<xcb_generic_error_t> error(xcb_request_check(
            c, xcb_composite_redirect_subwindows_checked(c, m_connection->root(),
                                                         XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
        // A refusal rules out window captures only; region captures read the root and do not need
        // redirection.
        m_redirected = !error;
    }
    // The whole root is the largest area captureRegion can ask for, as it clips to it.
    m_grabber.warmUp(rootPixels().size());
}

QRect X11ScreenService::rootPixels() const
{
    const xcb_screen_t* s = m_connection->screen();
    return QRect(0, 0, s->width_in_pixels, s->height_in_pixels);
}

std::vector<DisplayInfo> X11ScreenService::displays()
{
    if (!m_connection->alive()) return {};
    return displaysFrom(queryX11Monitors(*m_connection), rootPixels(), m_windows->scale());
}

std::vector<xcb_window_t> X11ScreenService::hideWindows(const WindowIds& ids)
{
    xcb_connection_t* c = m_connection->get();
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    // All requests go out before the first reply is read, so the windows share one wait instead of
    // costing a round trip each.
    for (uint32_t id : ids) cookies.push_back(xcb_get_window_attributes(c, id));
    std::vector<xcb_window_t> hidden;
    auto cookie = cookies.begin();
    for (uint32_t id : ids) {
        // The cookie advances for every id, found or not, which keeps replies paired with their
        // windows. A window that has gone gives a null reply and is skipped.
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, *cookie++, nullptr));
        // Only windows on screen now are unmapped and remembered, so showWindows never maps one
        // that was already hidden.
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) {
            xcb_unmap_window(c, id);
            hidden.push_back(id);
        }
    }
    // The server repaints what they covered before it reads our next request.
    if (!hidden.empty()) m_connection->sync();
    return hidden;
}

void X11ScreenService::showWindows(const std::vector<xcb_window_t>& ids)
{
    for (xcb_window_t id : ids) xcb_map_window(m_connection->get(), id);
    // Sending the requests is enough here; nothing that follows depends on the windows being back.
    if (!ids.empty()) xcb_flush(m_connection->get());
}

ScreenImage X11ScreenService::captureRegion(const Rect& region, const WindowIds& leaveOut)
{
    // On a root 1920 pixels wide, an area starting at 1800 and 300 wide is cut to 120. The
    // returned image reports the clipped area, not the requested one.
    const QRect area = pixelsFromPoints(region, m_windows->scale()).intersected(rootPixels());
    if (area.isEmpty()) return ScreenImage::failure(
        QCoreApplication::translate("ScreenService", "The area is not on any display."));
    // Held from hiding to showing, so no other capture runs while these windows are missing from
    // the screen.
    std::lock_guard lock(m_mutex);
    const std::vector<xcb_window_t> hidden = hideWindows(leaveOut);
    QString error;
    QImage image = m_grabber.grab(m_connection->root(), area, m_connection->screen()->root_depth,
                                  &error);
    // Comes before the check of the image, so a failed grab still brings the windows back.
    showWindows(hidden);
    if (image.isNull()) return ScreenImage::failure(error);
    return {std::move(image), pointsFromPixels(area, m_windows->scale()), {}};
}

QImage X11ScreenService::grabWindow(const X11Window& window, const QRect& area, QString* error)
{
    xcb_connection_t* c = m_connection->get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // The checked request waits for the server's verdict, so the pixmap id is used only once it
    // names something.
    XcbReply<xcb_generic_error_t> failure(
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window.entry.info.id, pixmap)));
    if (failure) {
        // The window was unmapped or destroyed since it was listed.
        *error = QCoreApplication::translate("ScreenService", "The window is no longer on screen.");
        return {};
    }
    // The pixmap starts at the frame's top left corner, while the area is in root coordinates:
    // with a frame at (100, 50), an area at (110, 70) is read from (10, 20).
    QImage image = m_grabber.grab(pixmap, area.translated(-window.frame.topLeft()), window.depth, error);
    // Reached after a failed grab too; otherwise the server would keep the named pixmap until the
    // connection closes.
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    return image;
}

ScreenImage X11ScreenService::captureWindow(uint32_t windowId)
{
    if (!m_redirected)
        return ScreenImage::failure(
            QCoreApplication::translate("ScreenService", "Window captures need the X server's Composite extension."));
    std::lock_guard lock(m_mutex);
    const std::optional<X11Window> window = m_windows->find(windowId);
    if (!window) return ScreenImage::failure(
        QCoreApplication::translate("ScreenService", "The window is no longer on screen."));
    // The pixmap covers the frame and no more, so the visible rectangle is held within it.
    const QRect area = window->visible.intersected(window->frame);
    QString error;
    QImage image = grabWindow(*window, area, &error);
    if (image.isNull()) return ScreenImage::failure(error);
    return {std::move(image), pointsFromPixels(area, m_windows->scale()), {}};
}

ScreenImage X11ScreenService::captureApplicationRegion(const Rect& region, int32_t pid)
{
    if (!m_redirected)
        return ScreenImage::failure(
            QCoreApplication::translate("ScreenService", "Window captures need the X server's Composite extension."));
    // Not clipped to the root, unlike captureRegion: a window's pixmap also holds the parts beyond
    // the screen's edge.
    const QRect area = pixelsFromPoints(region, m_windows->scale());
    QImage canvas = makeImage(area.width(), area.height());
    if (canvas.isNull()) return ScreenImage::failure(
        QCoreApplication::translate("ScreenService", "The area is empty."));

    std::lock_guard lock(m_mutex);
    std::vector<X11Window> windows = m_windows->list();
    std::reverse(windows.begin(), windows.end()); // back to front, as they are drawn
    QPainter painter(&canvas);
    for (const X11Window& window : windows) {
        // A pid of 0 or less matches nothing, even a window whose entry holds that same value.
        if (pid <= 0 || window.entry.info.pid != pid) continue;
        const QRect part = window.visible.intersected(window.frame).intersected(area);
        if (part.isEmpty()) continue;
        QString ignored; // a window that closed meanwhile just is not drawn
        const QImage image = grabWindow(window, part, &ignored);
        // Placed relative to the canvas: for an area at (400, 250), a part at (500, 300) is drawn
        // at (100, 50).
        if (!image.isNull()) painter.drawImage(part.topLeft() - area.topLeft(), image);
    }
    // The painter must let go of the canvas before it is moved into the result.
    painter.end();
    return {std::move(canvas), pointsFromPixels(area, m_windows->scale()), {}};
}

void X11ScreenService::drawDirectly(uint32_t windowId)
{
    if (!m_redirected) return;
    // Only our own redirection can be undone; a compositing manager's stays. A window
    // asked for a second time answers BadValue, which is no harm.
    xcb_connection_t* c = m_connection->get();
    // Checking the request collects its error here; unchecked, the error would turn up in the
    // connection's event queue.
    XcbReply<xcb_generic_error_t> ignored(xcb_request_check(
        c, xcb_composite_unredirect_window_checked(c, windowId, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
}

size_t X11ScreenService::parkBuffers() { return m_grabber.parkBuffers(); }

void X11ScreenService::releaseBuffers() { m_grabber.releaseBuffers(); }

} // namespace glimso
