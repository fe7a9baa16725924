/*
 * Reads the alpha channel of a window image to find the menu inside it, and builds grey masks that
 * cut the menu out with its corners. The usual path is alpha, then opaqueBounds on that buffer,
 * then visibleRect to get back to points or maskImage to trace the shape; roundedMask needs no
 * image and draws the corners from a table. Buffers are packed without padding, so the width and
 * height passed along must be those of the image the buffer came from. Sizes are checked before
 * any memory is touched, and failure gives an empty result.
 */
#include "selection/menu_shape.h"

#include "core/image.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace glimso::MenuShape {

const int cornerInsets2x[30] = {26, 18, 15, 12, 11, 9, 8, 7, 6, 5, 5, 4, 4, 3, 3,
                                2,  2,  2,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

// width × height as a byte count, or nothing when it is not positive or is beyond what a
// QImage could hold (so that no product overflows).
std::optional<std::size_t> pixelCount(int width, int height)
{
    if (width <= 0 || height <= 0) return std::nullopt;
    // Widened before multiplying: 50 000 × 50 000 is 2 500 000 000, which does not fit an int.
    const long long n = static_cast<long long>(width) * height;
    if (n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<std::size_t>(n);
}

// A w × h grey image holding `bytes` (w bytes per row, row-major), honouring the image's
// own row padding.
std::optional<QImage> greyImage(const uint8_t* bytes, int w, int h)
{
    if (w <= 0 || h <= 0) return std::nullopt;
    QImage image(w, h, QImage::Format_Grayscale8);
    if (image.isNull()) return std::nullopt;
    // Copied row by row because QImage aligns rows to 4 bytes: a row 5 pixels wide takes 8 bytes
    // in the image but 5 in the buffer.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), bytes + static_cast<std::size_t>(y) * w, w);
    return image;
}

} // namespace

std::optional<AlphaBuffer> alpha(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    if (image.isNull() || w < 1 || h < 1) return std::nullopt;
    const auto count = pixelCount(w, h);
    if (!count) return std::nullopt;

    // The loop below reads each row as QRgb, so the pixels must be in a 32-bit layout first. An
    // image already in that format is shared, not copied.
    const QImage src = image.format() == kImageFormat ? image : image.convertToFormat(kImageFormat);
    if (src.isNull() || src.width() != w || src.height() != h) return std::nullopt;

    AlphaBuffer out(*count);
    uint8_t* dst = out.data();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) *dst++ = static_cast<uint8_t>(qAlpha(row[x]));
    }
    return out;
}

std::optional<PixelBox> opaqueBounds(const AlphaBuffer& alpha, int width, int height,
                                     uint8_t threshold)
{
    const auto count = pixelCount(width, height);
    if (!count || alpha.size() < *count) return std::nullopt;

    // The minima start past the end and the maxima at -1, so the first row with a hit sets all
    // four, and a maxX still at -1 means that no pixel reached the threshold.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = alpha.data() + static_cast<std::size_t>(y) * width;
        int first = -1;
        for (int x = 0; x < width; ++x) {
            if (row[x] >= threshold) { first = x; break; }
        }
        if (first < 0) continue;
        int last = first;
        // Searching inwards from the right skips the interior. For alphas 0 0 200 0 200 0 and
        // threshold 128, first is 2 and last is 4; with a single hit, last stays equal to first.
        for (int x = width - 1; x > first; --x) {
            if (row[x] >= threshold) { last = x; break; }
        }
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        if (maxY < 0) minY = y;
        maxY = y;
    }
    if (maxX < 0) return std::nullopt;
    // The maxima are inclusive, hence the + 1: columns 2 to 4 are 3 wide.
    return PixelBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Rect visibleRect(const Rect& frame, int imageWidth, const PixelBox& box)
{
    if (imageWidth <= 0 || frame.isNull() || !(frame.width() > 0)) return frame;
    // Pixels per point, taken from the width and used for both axes. An image 400 pixels wide for
    // a frame of 200 points gives 2, so a box starting at pixel 20 starts 10 points into the
    // frame.
    const double s = imageWidth / frame.width();
    return Rect(frame.minX() + box.x / s, frame.minY() + box.y / s, box.width / s,
                box.height / s);
}

std::vector<uint8_t> roundedMaskBytes(int w, int h, double scale)
{
    const auto count = pixelCount(w, h);
    if (!count) return {};
    std::vector<uint8_t> bytes(*count, 255);

    // The floor of 0.5 keeps the division below away from zero and negative scales.
    const double c = std::isnan(scale) ? 0.5 : std::max(0.5, scale);
    for (int i = 0; i < h; ++i) {
        // The distance to the nearer of the top and bottom edges, which mirrors the corners: in
        // 100 rows, row 98 has distance 1.
        const int d = std::min(i, h - 1 - i);
        // Finds the table row for this distance, then scales its inset back. At scale 1, row 3
        // uses entry 6, which is 8, and clears 4 pixels at each end; at scale 2 it uses entry 3
        // and clears 12.
        const double kd = std::trunc(d * 2.0 / c);
        // Rows beyond the table stay fully inside. The test is made on the double because a very
        // tall mask at a small scale could exceed an int.
        if (!(kd <= 29)) continue;
        const int k = static_cast<int>(kd);
        const double nd = std::round(cornerInsets2x[k] * c * 0.5); // halves away from zero
        // Capped at half the width so that the two cleared runs never overlap or leave the row.
        // With a width of 10, an inset of 13 becomes 5 and the whole row is cleared.
        const int n = nd >= w / 2 ? w / 2 : static_cast<int>(nd);
        if (n <= 0) continue;
        uint8_t* row = bytes.data() + static_cast<std::size_t>(i) * w;
        std::memset(row, 0, n);
        std::memset(row + w - n, 0, n);
    }
    return bytes;
}

std::optional<QImage> roundedMask(int width, int height, double scale)
{
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::vector<uint8_t> bytes = roundedMaskBytes(width, height, scale);
    if (bytes.empty()) return std::nullopt;
    return greyImage(bytes.data(), width, height);
}

std::optional<QImage> maskImage(const AlphaBuffer& alpha, int W, int H, const PixelBox& crop)
{
    // Widened so that the sums in the next check cannot overflow. A crop that reaches outside is
    // refused, not trimmed.
    const long long x = crop.x, y = crop.y, cw = crop.width, ch = crop.height;
    if (x < 0 || y < 0 || cw <= 0 || ch <= 0 || x + cw > W || y + ch > H) return std::nullopt;
    const auto count = pixelCount(W, H);
    if (!count || alpha.size() < *count) return std::nullopt;

    const int w = static_cast<int>(cw);
    const int h = static_cast<int>(ch);
    QImage image(w, h, QImage::Format_Grayscale8);
    if (image.isNull()) return std::nullopt;

    for (int r = 0; r < h; ++r) {
        const uint8_t* src = alpha.data() + static_cast<std::size_t>(y + r) * W + x;
        uint8_t* dst = image.scanLine(r);
        // Everything between the outermost pixels of at least 128 becomes solid, so translucent
        // parts inside the menu leave no holes. Outside that run, values below 40 become 0 and the
        // rest are kept as a soft edge: 10 60 200 90 255 30 turns into 0 60 255 255 255 0. A row
        // without such a pixel follows the outer rule throughout.
        int first = -1, last = -1;
        for (int c = 0; c < w; ++c) {
            if (src[c] >= 128) { first = c; break; }
        }
        if (first >= 0) {
            for (int c = w - 1; c >= first; --c) {
                if (src[c] >= 128) { last = c; break; }
            }
        }
        for (int c = 0; c < w; ++c) {
            if (first >= 0 && c >= first && c <= last)
                dst[c] = 255;
            else
                dst[c] = src[c] < 40 ? 0 : src[c];
        }
    }
    return image;
}

} // namespace glimso::MenuShape
