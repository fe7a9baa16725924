#pragma once

#include "platform/x11/shm_segment_pool.h"
#include "platform/x11/x11_connection.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <mutex>

namespace glimso {

// Reads the pixels of a window or pixmap into an image in Glimso's format, through kept
// shared-memory segments, or plain GetImage where shared memory is not available. A large
// image (a display's) is the segment the server wrote it into, converted where it lies.
class DrawableGrabber {
public:
    explicit DrawableGrabber(std::shared_ptr<X11Connection> connection);

    // `area` in the drawable's own coordinates; `depth` is the drawable's (24 or 32).
    // A null image and a reason on failure.
    QImage grab(xcb_drawable_t drawable, const QRect& area, uint8_t depth, QString* error);

    // Sizes the segment for images up to `size` and lets the server touch it once, so the
    // first real capture is as fast as the later ones.
    void warmUp(const QSize& size);

    // Lets go of our pages of the free segments; the server keeps them for the next grab.
    // Returns the bytes the server now holds for us.
    size_t parkBuffers();
    // Detaches the free segments; the next grab makes a new one.
    void releaseBuffers();

private:
    bool supportedDepth(uint8_t depth, QString* error) const;
    // False when no segment could be had (then the plain way is tried).
    bool grabShared(xcb_drawable_t drawable, const QRect& area, bool alpha, QString* error,
                    QImage* image);
    QImage grabPlain(xcb_drawable_t drawable, const QRect& area, bool alpha, QString* error);

    std::shared_ptr<X11Connection> m_connection;
    std::mutex m_mutex; // one grab at a time
    std::shared_ptr<ShmSegmentPool> m_segments;
    bool m_byteSwapped = false;
    bool m_depth24Standard = false; // 32 bits per pixel, red 0xff0000, green 0xff00, blue 0xff
    bool m_depth32Standard = false;
};

} // namespace glimso
