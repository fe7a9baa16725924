/*
 * Fetches a rectangle of a window or pixmap as a QImage, by one of two transports that end in the
 * same pixel conversion. The constructor works out once whether the server's bytes need swapping
 * and whether depths 24 and 32 have the expected layout; grab() checks those results before it
 * sends a request. It holds the mutex from sizing the segment until the pixels have been copied
 * out, because the next grab overwrites the same memory. When no segment can be had, the pixels
 * travel inside a GetImage reply instead.
 */
#include "platform/x11/drawable_grabber.h"

#include "platform/x11/pixel_copy.h"

#include <QCoreApplication>
#include <bit>

namespace glimso {
namespace {

bool standardMasks(const xcb_visualtype_t* v)
{
    return v && v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xff0000
        && v->green_mask == 0xff00 && v->blue_mask == 0xff;
}

// Whether the server stores `depth` in 32-bit pixels with 8-bit channels in the usual
// places (true for every server of the last twenty years, but checked, not assumed).
bool standardDepth(const xcb_setup_t* setup, const xcb_screen_t* screen, uint8_t depth)
{
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
    if (!thirtyTwoBits) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != depth) continue;
        // With a root of depth 30, no visual listed under depth 24 is the root's, so depth 24 is
        // refused even if its masks are standard.
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            // Depth 24 must be the root visual's layout; any standard visual does for 32.
            if (depth == 24 && v.data->visual_id != screen->root_visual) continue;
            if (standardMasks(v.data)) return true;
        }
    }
    return false;
}

} // namespace

// m_segment keeps the raw connection pointer, so m_connection must stay declared before it: it is
// then built first and destroyed last, and the segment can still detach on an open connection.
DrawableGrabber::DrawableGrabber(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_segment(m_connection->get())
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection->get());
    const bool serverLittle = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // An MSB-first server seen from a little-endian machine gives false != true, so its pixels are
    // swapped.
    m_byteSwapped = serverLittle != (std::endian::native == std::endian::little);
    m_depth24Standard = standardDepth(setup, m_connection->screen(), 24);
    m_depth32Standard = standardDepth(setup, m_connection->screen(), 32);
    if (!m_connection->extensions().shm) m_segment.disable();
}

bool DrawableGrabber::supportedDepth(uint8_t depth, QString* error) const
{
    if ((depth == 24 && m_depth24Standard) || (depth == 32 && m_depth32Standard)) return true;
    if (error)
        *error = QCoreApplication::translate("ScreenService", "The screen's pixel format (depth %1) is not supported.")
                     .arg(depth);
    return false;
}

// Runs a real grab and drops both image and error. A size beyond the root is refused by the
// server, but the segment has been sized by then.
void DrawableGrabber::warmUp(const QSize& size)
{
    QString ignored;
    grab(m_connection->root(), QRect(QPoint(0, 0), size), m_connection->screen()->root_depth,
         &ignored);
}

QImage DrawableGrabber::grab(xcb_drawable_t drawable, const QRect& area, uint8_t depth,
                             QString* error)
{
    // Must come before the size calculation, where a negative width would become a huge size_t.
    if (area.isEmpty()) {
        if (error) *error = QCoreApplication::translate("ScreenService", "Nothing to capture: the area is empty.");
        return {};
    }
    if (!m_connection->alive()) {
        if (error) *error = QCoreApplication::translate("ScreenService", "The connection to the X server was lost.");
        return {};
    }
    if (!supportedDepth(depth, error)) return {};
    const bool alpha = depth == 32;
    std::lock_guard lock(m_mutex);
    // Both depths take four bytes a pixel; widening first avoids int overflow. 3840 x 2160 needs
    // 33,177,600 bytes.
    const size_t bytes = size_t(area.width()) * size_t(area.height()) * 4;
    if (!m_segment.broken() && m_segment.reserve(bytes))
        return grabShared(drawable, area, alpha, error);
    return grabPlain(drawable, area, alpha, error);
}

// Called with m_mutex held. The server fills the segment before it replies, so waiting for the
// reply is what makes the data ready to read.
QImage DrawableGrabber::grabShared(xcb_drawable_t drawable, const QRect& area, bool alpha,
                                   QString* error)
{
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* e = nullptr;
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
        c,
        xcb_shm_get_image(c, drawable, area.x(), area.y(), area.width(), area.height(), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment.id(), 0),
        &e));
    // Stays null when the connection broke rather than the request failing; the message then says
    // error 0.
    XcbReply<xcb_generic_error_t> failure(e);
    if (!reply) {
        // BadMatch: the area reaches outside the window, or the window is not viewable.
        if (error)
            *error = QCoreApplication::translate("ScreenService", "The X server refused the screen image (error %1).")
                         .arg(failure ? failure->error_code : 0);
        return {};
    }
    QImage image = imageFromServerPixels(m_segment.data(), area.width(), area.height(),
                                         area.width() * 4, {alpha, m_byteSwapped});
    if (image.isNull() && error) *error = QCoreApplication::translate("ScreenService", "Not enough memory for the image.");
    return image;
}

QImage DrawableGrabber::grabPlain(xcb_drawable_t drawable, const QRect& area, bool alpha,
                                  QString* error)
{
    xcb_connection_t* c = m_connection->get();
    xcb_generic_error_t* e = nullptr;
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, area.x(), area.y(), area.width(),
                      area.height(), ~0u),
        &e));
    XcbReply<xcb_generic_error_t> failure(e);
    const size_t needed = size_t(area.width()) * size_t(area.height()) * 4;
    // A reply that is too short is refused as well, since the conversion reads `needed` bytes
    // without checking.
    if (!reply || size_t(xcb_get_image_data_length(reply.get())) < needed) {
        if (error)
            *error = QCoreApplication::translate("ScreenService", "The X server refused the screen image (error %1).")
                         .arg(failure ? failure->error_code : 0);
        return {};
    }
    // The pixels lie inside the reply, which therefore has to live until they are copied.
    QImage image = imageFromServerPixels(xcb_get_image_data(reply.get()), area.width(),
                                         area.height(), area.width() * 4, {alpha, m_byteSwapped});
    if (image.isNull() && error) *error = QCoreApplication::translate("ScreenService", "Not enough memory for the image.");
    return image;
}

void DrawableGrabber::releaseBuffers()
{
    // Waits for a running grab, so the memory is not unmapped while its pixels are being read.
    std::lock_guard lock(m_mutex);
    m_segment.release();
}

} // namespace glimso
