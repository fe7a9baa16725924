/*
 * Hands out large images whose pixels live in anonymous memory mappings, and keeps each mapping
 * for reuse once its image is gone. makeImage claims a buffer under the pool's mutex, QImage calls
 * giveBack when the last copy dies, and unmapping is left to releaseUnused. Requests too small or
 * too wide for the pool go to glimso::makeImage instead.
 */
#include "core/frame_buffers.h"

#include "core/image.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

namespace glimso::FrameBuffers {

namespace {

struct Buffer {
    void* data = nullptr;
    std::size_t size = 0;
    bool inUse = false;
};

struct Pool {
    std::mutex mutex;
    std::vector<Buffer> buffers;
};

Pool& pool()
{
    // Never destroyed: images may give their buffers back while the process exits.
    static Pool* instance = new Pool;
    return *instance;
}

std::size_t pageRounded(std::size_t bytes)
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 4097 bytes become 8192.
    return (bytes + page - 1) / page * page;
}

void giveBack(void* data)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    for (Buffer& b : p.buffers)
        if (b.data == data) b.inUse = false;
}

} // namespace

QImage makeImage(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const std::size_t bytesPerLine = std::size_t(width) * 4;
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    // A 500 × 500 image needs 1,000,000 bytes, under the 1 MiB limit, so it takes the ordinary
    // path and comes back cleared, unlike a pooled one.
    if (bytes < kMinimumBytes || bytesPerLine > std::size_t(INT_MAX)) return glimso::makeImage(width, height);

    Pool& p = pool();
    void* data = nullptr;
    {
        std::lock_guard lock(p.mutex);
        // The smallest free buffer that fits, and not one far too big for the image.
        Buffer* best = nullptr;
        // A 1920 × 1080 image needs 8,294,400 bytes, so it accepts free buffers from that size up
        // to 16,588,800 bytes.
        for (Buffer& b : p.buffers)
            if (!b.inUse && b.size >= bytes && b.size <= bytes * 2 && (!best || b.size < best->size)) best = &b;
        if (best) {
            best->inUse = true;
            data = best->data;
        }
    }
    if (!data) {
        const std::size_t size = pageRounded(bytes);
        // Populated at once: one call instead of a page fault for every 4 KiB.
        data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (data == MAP_FAILED) return {};
        // The slow mapping is done without the lock; the buffer joins the pool already marked
        // used, so no other thread can claim it.
        std::lock_guard lock(p.mutex);
        p.buffers.push_back({data, size, true});
    }
    QImage image(static_cast<uchar*>(data), width, height, qsizetype(bytesPerLine), kImageFormat, giveBack, data);
    // A null image holds nothing to give back later, so the buffer must be freed for reuse here.
    if (image.isNull()) giveBack(data);
    return image;
}

std::size_t releaseUnused()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    std::size_t released = 0;
    // Holding the lock keeps makeImage from claiming a buffer while it is being unmapped.
    std::erase_if(p.buffers, [&released](const Buffer& b) {
        if (b.inUse) return false;
        ::munmap(b.data, b.size);
        released += b.size;
        return true;
    });
    return released;
}

std::size_t heldBytes()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    std::size_t held = 0;
    for (const Buffer& b : p.buffers) held += b.size;
    return held;
}

} // namespace glimso::FrameBuffers
