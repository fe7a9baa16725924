#pragma once

#include <QImage>
#include <cstddef>

namespace glimso {

// Pixel buffers for whole-display images, kept for reuse while captures come. A fresh
// buffer of tens of megabytes costs a page fault for every 4 KiB on each capture (at 5K,
// more than the grab itself); a kept one is already in memory. The buffers are mappings of
// their own, so giving them back to the system at idle is exact, never stuck behind the
// heap's top. Thread-safe.
namespace FrameBuffers {

// Buffers smaller than this come from the heap as usual.
inline constexpr std::size_t kMinimumBytes = std::size_t(1) << 20;

// A width × height image in Glimso's format whose pixels live in a kept buffer (their
// content is undefined). The buffer returns to the pool when the last copy of the image
// is gone. A null image when memory runs out.
QImage makeImage(int width, int height);

// Unmaps the buffers no image uses, and returns how many bytes went back.
std::size_t releaseUnused();

// The bytes of all buffers, used or not.
std::size_t heldBytes();

} // namespace FrameBuffers
} // namespace glimso
