#pragma once

#include "core/image.h"

#include <QImage>
#include <cstdint>
#include <cstring>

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

// A page whose rows repeat every `period` rows: a list of identical entries.
inline QImage makeRepeatingPage(int width, int height, int period)
{
    const QImage entry = makePage(width, period);
    QImage page(width, height, kImageFormat);
    for (int y = 0; y < height; ++y) std::memcpy(page.scanLine(y), entry.constScanLine(y % period), width * 4);
    return page;
}

// A page of numbered lines like a terminal's: each `lineHeight` rows high, the same grey
// "text" on every line but for a counter of three thin digit marks. Shifted by whole lines,
// its rows change too little to show in 64 samples a row.
inline QImage makeCounterPage(int width, int height, int lineHeight)
{
    QImage page(width, height, kImageFormat);
    page.fill(qRgb(255, 255, 255));
    const int glyphTop = lineHeight / 4, glyphBottom = lineHeight - lineHeight / 4;
    for (int y = 0; y < height; ++y) {
        const int line = y / lineHeight, inLine = y % lineHeight;
        if (inLine < glyphTop || inLine >= glyphBottom) continue;
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        // The words every line shares.
        for (int x = 232; x < width - 8; ++x)
            if ((x / 3) % 3 != 0) row[x] = qRgb(60, 60, 60);
        // Hundreds, tens and units: a mark one pixel wide where the digit's column is.
        const int digits[3] = {line / 100 % 10, line / 10 % 10, line % 10};
        for (int d = 0; d < 3; ++d) row[8 + d * 72 + digits[d] * 7] = qRgb(128, 128, 128);
    }
    return page;
}

} // namespace glimso::test
