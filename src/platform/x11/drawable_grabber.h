#pragma once

#include "platform/x11/shm_segment.h"
#include "platform/x11/x11_connection.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <mutex>

namespace glimso {

// Reads the pixels of a window or pixmap into an image in Glimso's format, through the kept
// shared-memory segment, or plain GetImage where shared memory is not available.
class DrawableGrabber {
public:
    explicit DrawableGrabber(std::shared_ptr<X11Connection> connection);

    // `area` in the drawable's own coordinates; `depth` is the drawable's (24 or 32).
    // A null image and a reason on failure.
    QImage grab(xcb_drawable_t drawable, const QRect& area, uint8_t depth, QString* error);

    // Sizes the segment for images up to `size` and lets the server touch it once, so the
    // first real capture is as fast as the later ones.
    void warmUp(const QSize& size);

    // Detaches the segment; the next grab makes a new one.
    void releaseBuffers();

private:
    bool supportedDepth(uint8_t depth, QString* error) const;
    QImage grabShared(xcb_drawable_t drawable, const QRect& area, bool alpha, QString* error);
    QImage grabPlain(xcb_drawable_t drawable, const QRect& area, bool alpha, QString* error);

    std::shared_ptr<X11Connection> m_connection;
    std::mutex m_mutex; // the one segment is reused by every grab
    ShmSegment m_segment;
    bool m_byteSwapped = false;
    bool m_depth24Standard = false; // 32 bits per pixel, red 0xff0000, green 0xff00, blue 0xff
    bool m_depth32Standard = false;
};

} // namespace glimso
