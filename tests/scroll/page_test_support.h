#pragma once

#include "core/image.h"

#include <QImage>
#include <cstdint>

namespace glimso::test {

// A grey level that looks random but is the same for the same row and column band.
inline uint8_t pageLevel(int row, int band)
{
    uint32_t h = uint32_t(row) * 2654435761u ^ uint32_t(band) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return uint8_t(h);
}

// A tall page whose every row differs from every other, in bands of 8 pixels.
inline QImage makePage(int width, int height)
{
    QImage page(width, height, kImageFormat);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint8_t v = pageLevel(y, x / 8);
            line[x] = qRgb(v, uint8_t(255 - v), uint8_t(v / 2));
        }
    }
    return page;
}

} // namespace glimso::test
