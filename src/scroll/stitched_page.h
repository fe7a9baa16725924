#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace glimso {

// The join of a scrolling capture's frames, built as they arrive: what Stitcher::stitch
// makes of the same frames and offsets, without ever holding the list of frames. Each
// frame's rows go into one growing raster as soon as its offset is known, so a run of 30
// frames of a 4K display holds the page (about 18 frames' worth) and no more.
class StitchedPage {
public:
    StitchedPage() = default;
    StitchedPage(StitchedPage&&) = default;
    StitchedPage& operator=(StitchedPage&&) = default;

    // The first frame fixes the width. False when the raster cannot be made.
    bool start(const QImage& frame);
    // `frame` starts `offset` rows (≥ 0) below the top of the previous one and replaces
    // the rows it overlaps; beside a narrower frame the earlier frame stays, or transparency.
    bool append(const QImage& frame, int offset);

    int frames() const { return m_frames; }
    int lastFrameHeight() const { return m_lastHeight; }
    int height() const { return m_height; }
    // The last frame's rows as they are in the page (a view, valid until the next change;
    // as wide as the page).
    QImage lastFrame() const;
    // The page as an image (no copy); the object is empty afterwards.
    QImage take();

private:
    struct Free {
        void operator()(uchar* p) const;
    };
    bool reserveRows(std::int64_t rows);
    void put(const QImage& frame, std::int64_t top);

    std::unique_ptr<uchar, Free> m_pixels;
    int m_width = 0;
    std::int64_t m_capacityRows = 0;
    int m_height = 0;      // rows in use: the last frame's top plus its height
    int m_lastTop = 0;
    int m_lastHeight = 0;
    int m_frames = 0;
};

} // namespace glimso
