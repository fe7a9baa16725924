/*
 * Converts 32-bit X pixels to the layout of Glimso's images, either into a new image or in place.
 * Both entry points check the geometry, then step through the rows by stride and hand each to one
 * row converter, which picks its loop from the two layout flags. Padding after a row's last pixel
 * is neither read nor written.
 */
#include "platform/x11/pixel_copy.h"

#include "core/frame_buffers.h"

#include <cstring>

namespace glimso {
namespace {

inline uint32_t swapped(uint32_t v) { return __builtin_bswap32(v); }

// The common case, written so that the compiler turns it into 16-byte vector ORs at -O2
// (non-aliasing rows, four pixels a step): it then runs at close to memcpy speed.
void copyOpaque(const uint32_t* __restrict src, uint32_t* __restrict dst, int width)
{
    constexpr uint32_t opaque = 0xff000000u;
    int x = 0;
    // A width of 10 takes two steps here, for pixels 0 to 7; the loop below does 8 and 9.
    for (; x + 4 <= width; x += 4) {
        dst[x] = src[x] | opaque;
        dst[x + 1] = src[x + 1] | opaque;
        dst[x + 2] = src[x + 2] | opaque;
        dst[x + 3] = src[x + 3] | opaque;
    }
    for (; x < width; ++x) dst[x] = src[x] | opaque;
}

void convertRow(const uint32_t* src, uint32_t* dst, int width, ServerPixels layout)
{
    if (layout.hasAlpha && !layout.byteSwapped) {
        if (src != dst) std::memcpy(dst, src, size_t(width) * 4);
    } else if (layout.hasAlpha) {
        for (int x = 0; x < width; ++x) dst[x] = swapped(src[x]);
    } else if (!layout.byteSwapped) {
        // The in-place case must stay out of copyOpaque, whose __restrict pointers promise rows
        // that do not overlap.
        if (src == dst)
            for (int x = 0; x < width; ++x) dst[x] |= 0xff000000u;
        else
            copyOpaque(src, dst, width);
    } else {
        // The swap comes first, as alpha is the top byte only afterwards: 0x11223300 becomes
        // 0x00332211, then 0xff332211.
        for (int x = 0; x < width; ++x) dst[x] = swapped(src[x]) | 0xff000000u;
    }
}

} // namespace

void serverPixelsToImageFormat(uint8_t* data, int width, int height, int strideBytes,
                               ServerPixels layout)
{
    if (!data || width <= 0 || height <= 0 || strideBytes < width * 4) return;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * strideBytes);
        convertRow(row, row, width, layout);
    }
}

QImage imageFromServerPixels(const uint8_t* data, int width, int height, int strideBytes,
                             ServerPixels layout)
{
    if (!data || width <= 0 || height <= 0 || strideBytes < width * 4) return {};
    QImage image = FrameBuffers::makeImage(width, height);
    if (image.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * strideBytes);
        convertRow(src, reinterpret_cast<uint32_t*>(image.scanLine(y)), width, layout);
    }
    return image;
}

} // namespace glimso
