#include "scroll/stitched_page.h"

#include "core/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

namespace glimso {

void StitchedPage::Free::operator()(uchar* p) const { std::free(p); }

bool StitchedPage::reserveRows(std::int64_t rows)
{
    if (rows <= m_capacityRows) return true;
    if (rows > std::numeric_limits<int>::max()) return false;
    // Grown by half again each time: a long run copies the page a few times at most (and
    // large blocks are remapped by the allocator rather than copied).
    const std::int64_t wanted = std::min<std::int64_t>(std::max(rows, m_capacityRows * 3 / 2),
                                                       std::numeric_limits<int>::max());
    const std::size_t bytes = std::size_t(wanted) * std::size_t(m_width) * 4;
    const std::size_t before = std::size_t(m_capacityRows) * std::size_t(m_width) * 4;
    auto* grown = static_cast<uchar*>(std::realloc(m_pixels.get(), bytes));
    if (!grown) return false;
    (void)m_pixels.release();
    m_pixels.reset(grown);
    // The new rows' pages in one call: faulted in one by one as the frames are copied,
    // they cost many times the copying on a virtual machine. Best effort.
    const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto from = (std::uintptr_t(grown) + before + page - 1) / page * page;
    const auto to = std::uintptr_t(grown) + bytes;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    m_capacityRows = wanted;
    return true;
}

void StitchedPage::put(const QImage& frame, std::int64_t top)
{
    const std::size_t stride = std::size_t(m_width) * 4;
    const std::size_t copied = std::size_t(std::min(m_width, frame.width())) * 4;
    for (int r = 0; r < frame.height(); ++r) {
        uchar* row = m_pixels.get() + std::size_t(top + r) * stride;
        std::memcpy(row, frame.constScanLine(r), copied);
        // Beside a narrower frame: what an earlier frame left there, else transparency.
        if (copied < stride && top + r >= m_height) std::memset(row + copied, 0, stride - copied);
    }
}

bool StitchedPage::start(const QImage& frame)
{
    *this = StitchedPage();
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0) return false;
    m_width = frame.width();
    if (!reserveRows(frame.height())) {
        *this = StitchedPage();
        return false;
    }
    put(toImageFormat(frame), 0);
    m_height = m_lastHeight = frame.height();
    m_frames = 1;
    return true;
}

bool StitchedPage::append(const QImage& frame, int offset)
{
    if (m_frames == 0 || frame.isNull() || offset < 0) return false;
    const std::int64_t top = std::int64_t(m_lastTop) + offset;
    const std::int64_t bottom = top + frame.height();
    if (!reserveRows(bottom)) return false;
    // Rows between the previous frame's end and this frame's top (an offset beyond a
    // frame's height) stay transparent, as in a joined image.
    if (top > m_height)
        std::memset(m_pixels.get() + std::size_t(m_height) * m_width * 4, 0,
                    std::size_t(top - m_height) * m_width * 4);
    put(toImageFormat(frame), top);
    m_lastTop = int(top);
    m_lastHeight = frame.height();
    // With frames of one height this is the first frame's height plus the offsets.
    m_height = int(std::max<std::int64_t>(m_height, bottom));
    ++m_frames;
    return true;
}

QImage StitchedPage::lastFrame() const
{
    if (m_frames == 0) return {};
    const std::size_t stride = std::size_t(m_width) * 4;
    return QImage(static_cast<const uchar*>(m_pixels.get()) + std::size_t(m_lastTop) * stride, m_width, m_lastHeight,
                  qsizetype(stride), kImageFormat);
}

QImage StitchedPage::take()
{
    if (m_frames == 0) return {};
    const std::size_t bytes = std::size_t(m_height) * m_width * 4;
    if (auto* exact = static_cast<uchar*>(std::realloc(m_pixels.get(), bytes))) {
        (void)m_pixels.release();
        m_pixels.reset(exact);
    }
    uchar* pixels = m_pixels.release();
    QImage image(pixels, m_width, m_height, m_width * 4, kImageFormat,
                 [](void* p) { std::free(p); }, pixels);
    *this = StitchedPage();
    return image;
}

} // namespace glimso
