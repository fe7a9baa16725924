/*
 * Cuts an image into horizontal bands along rows too even in brightness to hold text. Rows are
 * first marked quiet by counting sharp brightness steps between neighbouring pixels; bands then
 * gathers them into runs, takes the middle of each long enough inner run as a possible cut, and
 * picks the nearest to each even share of the height.
 */
#include "platform/tesseract/text_bands.h"

#include <cstdint>
#include <cstdlib>

namespace glimso::TextBands {

namespace {

constexpr int kEdge = 40; // a change of brightness this large between neighbours is an edge

// The weights add up to 256, so the shift keeps the result within 0 to 255; alpha is ignored.
inline int lumaOf(uint32_t rgb)
{
    return (int((rgb >> 16) & 0xff) * 77 + int((rgb >> 8) & 0xff) * 150 + int(rgb & 0xff) * 29) >> 8;
}

// Edges a row may have and still hold no text: a few panel edges or separators.
int quietEdges(int width) { return 2 + width / 400; }

} // namespace

std::vector<bool> quietRows(const QImage& source)
{
    QImage converted;
    const QImage* image = &source;
    const QImage::Format f = source.format();
    if (f != QImage::Format_Grayscale8 && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
        && f != QImage::Format_ARGB32_Premultiplied) {
        converted = source.convertToFormat(QImage::Format_RGB32);
        image = &converted;
    }
    const int w = image->width(), h = image->height();
    std::vector<bool> quiet(size_t(std::max(0, h)), false);
    if (image->isNull()) return quiet;
    const int allowed = quietEdges(w);
    const bool grey = image->format() == QImage::Format_Grayscale8;
    for (int y = 0; y < h; ++y) {
        int edges = 0;
        if (grey) {
            const uchar* row = image->constScanLine(y);
            // Counting stops once the row exceeds its allowance: at 2000 pixels wide that is 7, so
            // the eighth edge ends it.
            for (int x = 1; x < w && edges <= allowed; ++x) edges += std::abs(int(row[x]) - int(row[x - 1])) >= kEdge;
        } else {
            const auto* row = reinterpret_cast<const uint32_t*>(image->constScanLine(y));
            int previous = lumaOf(row[0]);
            for (int x = 1; x < w && edges <= allowed; ++x) {
                const int luma = lumaOf(row[x]);
                edges += std::abs(luma - previous) >= kEdge;
                previous = luma;
            }
        }
        quiet[size_t(y)] = edges <= allowed;
    }
    return quiet;
}

std::vector<Band> bands(const QImage& image, int parts, int minQuietRun)
{
    const int h = image.height();
    if (parts <= 1 || h <= 0) return {{0, std::max(0, h)}};
    const std::vector<bool> quiet = quietRows(image);
    std::vector<int> candidates; // the middles of long enough quiet runs
    for (int y = 0; y < h;) {
        if (!quiet[size_t(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < h && quiet[size_t(end)]) ++end;
        // A run touching the top or bottom is left out: cutting there would only split off blank
        // rows.
        if (end - y >= minQuietRun && y > 0 && end < h) candidates.push_back((y + end) / 2);
        y = end;
    }
    std::vector<Band> out;
    const double share = double(h) / parts;
    int top = 0;
    for (int i = 1; i < parts; ++i) {
        const double ideal = i * share;
        int best = -1;
        for (int c : candidates) {
            // With 1200 rows and 4 parts, row 450 is within reach of both ideals 300 and 600;
            // requiring c beyond top stops a second cut there, which would make an empty band.
            if (c <= top || std::abs(c - ideal) > share / 2) continue;
            if (best < 0 || std::abs(c - ideal) < std::abs(best - ideal)) best = c;
        }
        // Without a cut near this share, the current band runs on to the next one found.
        if (best < 0) continue;
        out.push_back({top, best - top});
        top = best;
    }
    out.push_back({top, h - top});
    return out;
}

} // namespace glimso::TextBands
