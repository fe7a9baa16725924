/*
 * Fetches a drawable's pixels from the X server and turns them into the application's image
 * format. The constructor settles once what holds for the whole connection: the byte order and
 * which depths have the usual channel layout. Each grab checks area, connection and depth, then
 * takes the mutex and tries shared memory, turning to GetImage when no segment can be had. Large
 * images are converted inside their segment and handed out on top of it; smaller ones are copied,
 * and their segment goes straight back to the pool.
 */
#include "platform/x11/drawable_grabber.h"

#include "core/frame_buffers.h"
#include "platform/x11/pixel_copy.h"

#include <QCoreApplication>
#include <algorithm>
#include <bit>
#include <future>
#include <thread>
#include <vector>

namespace glimso {
namespace {

// TrueColor is required because there the pixel value holds the colour itself; in a palette visual
// it would be an index.
bool standardMasks(const xcb_visualtype_t* v)
{
    return v && v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xff0000
        && v->green_mask == 0xff00 && v->blue_mask == 0xff;
}

// Whether the server stores `depth` in 32-bit pixels with 8-bit channels in the usual
// places (true for every server of the last twenty years, but checked, not assumed).
bool standardDepth(const xcb_setup_t* setup, const xcb_screen_t* screen, uint8_t depth)
{
    // Depth and storage size are separate: a server may pack depth 24 into three bytes, and the
    // four bytes per pixel reckoned with in the grabs would then be wrong.
    bool thirtyTwoBits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
    if (!thirtyTwoBits) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != depth) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            // Depth 24 must be the root visual's layout; any standard visual does for 32.
            if (depth == 24 && v.data->visual_id != screen->root_visual) continue;
            if (standardMasks(v.data)) return true;
        }
    }
    return false;
}

// A display's pixels are converted by a few threads at once, in bands of rows: it is on
// the way to the overlay.
void convertInBands(uint8_t* data, int width, int height, ServerPixels layout)
{
    constexpr int kMaxBands = 4;
    constexpr int kRowsPerBandAtLeast = 128;
    // Short images are not worth a thread: 200 rows give 200 / 128 = 1 band, while 1080 rows on
    // eight cores give 8, cut to 4. The lower bound also covers hardware_concurrency() returning 0
    // when it cannot tell.
    const int bands = std::clamp(std::min(int(std::thread::hardware_concurrency()), height / kRowsPerBandAtLeast),
                                 1, kMaxBands);
    // Rounded up so that no row is left over: 1081 rows in 4 bands make 271 each, and the last
    // band takes the remaining 268.
    const int rows = (height + bands - 1) / bands;
    const size_t stride = size_t(width) * 4;
    std::vector<std::future<void>> others;
    for (int band = 1; band < bands; ++band) {
        const int first = band * rows;
        const int count = std::min(rows, height - first);
        if (count <= 0) break;
        // Deferred too: run here should the system refuse another thread.
        others.push_back(std::async(std::launch::async | std::launch::deferred, [=] {
            serverPixelsToImageFormat(data + size_t(first) * stride, width, count, int(stride), layout);
        }));
    }
    // The calling thread converts the first band itself while the others run.
    serverPixelsToImageFormat(data, width, std::min(rows, height), int(stride), layout);
    // Waits for the other bands, and runs here those that were deferred. The tasks write through a
    // raw pointer into the segment, so none may outlast this call.
    for (auto& other : others) other.get();
}

} // namespace

// The pool is made from m_connection, as the parameter has been moved from by then; this relies on
// m_connection being declared before m_segments.
DrawableGrabber::DrawableGrabber(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_segments(ShmSegmentPool::make(m_connection))
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection->get());
    const bool serverLittle = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // Swapping is needed only when server and client differ, as with a big-endian server shown to
    // a little-endian client.
    m_byteSwapped = serverLittle != (std::endian::native == std::endian::little);
    m_depth24Standard = standardDepth(setup, m_connection->screen(), 24);
    m_depth32Standard = standardDepth(setup, m_connection->screen(), 32);
    if (!m_connection->extensions().shm) m_segments->disable();
}

bool DrawableGrabber::supportedDepth(uint8_t depth, QString* error) const
{
    if ((depth == 24 && m_depth24Standard) || (depth == 32 && m_depth32Standard)) return true;
    if (error)
        *error = QCoreApplication::translate("ScreenService", "The screen's pixel format (depth %1) is not supported.")
                     .arg(depth);
    return false;
}

// An ordinary grab of the root's top-left area whose image is dropped on return; what counts is
// what it leaves in the pool. A failure here is of no consequence, since a later grab reports its
// own.
void DrawableGrabber::warmUp(const QSize& size)
{
    QString ignored;
    grab(m_connection->root(), QRect(QPoint(0, 0), size), m_connection->screen()->root_depth,
         &ignored);
}

QImage DrawableGrabber::grab(xcb_drawable_t drawable, const QRect& area, uint8_t depth,
                             QString* error)
{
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
    // Held until the image is finished, conversion and plain fallback included, so concurrent
    // callers take turns.
    std::lock_guard lock(m_mutex);
    if (!m_segments->broken()) {
        QImage image;
        // True means the server has answered, not that there are pixels: after a refusal the image
        // is null and the reason is already in error.
        if (grabShared(drawable, area, alpha, error, &image)) return image;
    }
    return grabPlain(drawable, area, alpha, error);
}

bool DrawableGrabber::grabShared(xcb_drawable_t drawable, const QRect& area, bool alpha,
                                 QString* error, QImage* image)
{
    // Widened before multiplying, so that the product is not computed in int; 3840 x 2160 needs
    // 33,177,600 bytes.
    const size_t bytes = size_t(area.width()) * size_t(area.height()) * 4;
    // Large images keep their segment; small ones are copied out and leave it to the next.
    const bool keep = bytes >= FrameBuffers::kMinimumBytes;
    ShmSegment* segment = m_segments->acquire(bytes, keep);
    if (!segment) return false;
    xcb_connection_t* c = m_connection->get();
    const xcb_shm_get_image_cookie_t cookie =
        xcb_shm_get_image(c, drawable, area.x(), area.y(), area.width(), area.height(), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id(), 0);
    // Sends the request now, so the server can write while unpark runs; otherwise it could sit in
    // xcb's output buffer until the reply is asked for.
    xcb_flush(c);
    // A parked segment's pages are still the server's; ours come back while it writes.
    segment->unpark();
    xcb_generic_error_t* e = nullptr;
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c, cookie, &e));
    XcbReply<xcb_generic_error_t> failure(e);
    if (!reply) {
        m_segments->giveBack(segment);
        // BadMatch: the area reaches outside the window, or the window is not viewable.
        if (error)
            *error = QCoreApplication::translate("ScreenService", "The X server refused the screen image (error %1).")
                         .arg(failure ? failure->error_code : 0);
        return true; // answered: the plain way would be refused too
    }
    const ServerPixels layout{alpha, m_byteSwapped};
    if (keep) {
        // Converted before wrapping, so the image never shows raw server pixels. The segment is
        // not given back on this branch, because the image goes on using its memory.
        convertInBands(segment->data(), area.width(), area.height(), layout);
        *image = m_segments->wrap(segment, area.width(), area.height());
    } else {
        *image = imageFromServerPixels(segment->data(), area.width(), area.height(), area.width() * 4, layout);
        // Only after the copy, since the pool may hand the segment out again.
        m_segments->giveBack(segment);
    }
    if (image->isNull() && error) *error = QCoreApplication::translate("ScreenService", "Not enough memory for the image.");
    return true;
}

// Here the pixels travel inside the reply itself, so no segment is involved and the result is
// always a copy.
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
    // A reply shorter than four bytes per pixel counts as a refusal, as the conversion would read
    // past its end.
    if (!reply || size_t(xcb_get_image_data_length(reply.get())) < needed) {
        if (error)
            *error = QCoreApplication::translate("ScreenService", "The X server refused the screen image (error %1).")
                         .arg(failure ? failure->error_code : 0);
        return {};
    }
    QImage image = imageFromServerPixels(xcb_get_image_data(reply.get()), area.width(),
                                         area.height(), area.width() * 4, {alpha, m_byteSwapped});
    if (image.isNull() && error) *error = QCoreApplication::translate("ScreenService", "Not enough memory for the image.");
    return image;
}

// Does not take m_mutex, so a grab may be under way meanwhile. A segment parked here is brought
// back by unpark in grabShared.
size_t DrawableGrabber::parkBuffers() { return m_segments->park(); }

void DrawableGrabber::releaseBuffers() { m_segments->release(); }

} // namespace glimso
