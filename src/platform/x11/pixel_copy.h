#pragma once

#include <QImage>
#include <cstdint>

namespace glimso {

// How 32-bit pixels from the X server are laid out.
struct ServerPixels {
    bool hasAlpha = false;    // depth 32: premultiplied alpha in the top byte; else ignored
    bool byteSwapped = false; // the server's byte order differs from ours
};

// Copies `height` rows of 32-bit X pixels (BGRX or premultiplied BGRA in memory on
// little-endian) into a new image in Glimso's format. Opaque pixels get alpha 255. A null
// image when the size is empty or memory runs out.
QImage imageFromServerPixels(const uint8_t* data, int width, int height, int strideBytes,
                             ServerPixels layout);

// The same conversion where the pixels lie, for an image made over the server's buffer
// itself (rows of `strideBytes`, at least width × 4).
void serverPixelsToImageFormat(uint8_t* data, int width, int height, int strideBytes,
                               ServerPixels layout);

} // namespace glimso
