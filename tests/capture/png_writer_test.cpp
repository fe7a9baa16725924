/*
 * Builds images whose rows suit particular PNG filters, encodes them with ImageEncoders::png and
 * examines each file in two ways. Decoding with libspng gives pixels to compare with the source,
 * while inflating the image data directly shows the filter byte stored before each row. The tests
 * use this for RGB and RGBA output, for several piece sizes, and for unfiltered and
 * library-written files. Random content is seeded from the image size, so a given size and set of
 * options repeats exactly from run to run.
 */
#include "capture/image_encoders.h"
#include "core/image.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <QSize>
#include <memory>
#include <random>
#include <set>

using namespace glimso;

namespace {

// Rows that each filter predicts best, in turn: dark stripes (none), a ramp rising by 2
// and 3 (sub), that ramp one level lighter (up), then moved right (paeth), means of the
// left and upper neighbours (average), noise, and a flat bright row before the next stripes.
QImage rowKindsImage(int width, int height, bool transparentCorner, bool alphaPattern)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    std::mt19937 rng(uint32_t(width * 31 + height));
    // The row above the first one counts as zeros, which is also how PNG filters treat it.
    std::vector<uint8_t> above(std::size_t(width) * 4, 0), row(above.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                const std::size_t i = std::size_t(x) * 4 + std::size_t(ch);
                const int left = x > 0 ? row[i - 4] : 0;
                uint8_t v = 0;
                // The order of the cases matters, since 2, 3 and 4 are computed from the row
                // before. For channel 0 at x = 4, case 1 gives 10 + 20 / 2 = 20, case 2 makes it
                // 21, and case 3 takes 18, the lightened value from x = 3.
                switch (y % 7) {
                case 0: v = uint8_t(x % 2 ? 6 : 0); break;
                case 1: v = uint8_t(10 + 3 * ch + 5 * x / 2); break;
                case 2: v = uint8_t(above[i] + 1); break;
                case 3: v = x > 0 ? above[i - 4] : above[i]; break;
                case 4: v = uint8_t((left + above[i]) / 2); break;
                case 5: v = uint8_t(rng()); break;
                case 6: v = 200; break;
                }
                // Alpha replaces whatever the case above produced. With the pattern, columns 0, 5,
                // 10 and so on are fully transparent except in noise rows, whose alpha is random;
                // without it each pixel is opaque.
                if (ch == 3) v = alphaPattern ? uint8_t(y % 7 == 5 ? rng() : x % 5 ? 255 : 0) : 255;
                row[i] = v;
            }
        }
        std::memcpy(image.scanLine(y), row.data(), row.size());
        // The finished row becomes the upper neighbour of the next. The old contents left in row
        // do no harm, because each byte is written before it is read as a left neighbour.
        std::swap(above, row);
    }
    // A single transparent pixel is enough to require RGBA for the whole file, while the other
    // rows keep their content.
    if (transparentCorner) image.setPixel(0, 0, 0);
    // Captures come premultiplied; the writer stores them unpremultiplied.
    return image.convertToFormat(kImageFormat);
}

// A photo-like image: smooth shading with a level or two of grain, so that its rows are
// filtered for small differences and deflated as such (with ISA-L).
QImage photoLikeImage(int width, int height, bool alpha)
{
    // Colours stay between 40 and 40 + 149 + 2 = 191, so they never wrap round in a byte. The
    // alpha variant runs from 128 to 255.
    QImage image(width, height, QImage::Format_RGBA8888);
    std::mt19937 rng(uint32_t(width + 7 * height));
    for (int y = 0; y < height; ++y) {
        auto* row = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 4; ++ch)
                row[x * 4 + ch] = ch == 3 ? uint8_t(alpha ? 128 + (x + y) % 128 : 255)
                                          : uint8_t(40 + (x * (ch + 1) + y * 2) % 150 + rng() % 3);
    }
    return image.convertToFormat(kImageFormat);
}

// What a lossless file must decode to: the image's pixels unpremultiplied, as RGBA.
QByteArray expectedRgba(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray out;
    for (int y = 0; y < rgba.height(); ++y)
        out.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4);
    return out;
}

// Lets unique_ptr free the context on the early error returns as well.
struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// Decoded by libspng, which checks every chunk's CRC and the stream's Adler-32.
QByteArray decodedRgba(const QByteArray& file, QSize& size)
{
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    spng_ihdr ihdr{};
    std::size_t bytes = 0;
    // These calls return non-zero on failure and depend on their order: the header needs the
    // buffer, and the decoded size needs the header. The error texts returned here cannot match
    // the expected pixels, so the comparison fails with a readable message.
    if (spng_set_png_buffer(ctx.get(), file.constData(), std::size_t(file.size())) ||
        spng_get_ihdr(ctx.get(), &ihdr) || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes))
        return "not a PNG file";
    QByteArray pixels(qsizetype(bytes), Qt::Uninitialized);
    // Asking for RGBA8 makes libspng add an alpha of 255 to RGB files, so one comparison serves
    // both colour types.
    if (spng_decode_image(ctx.get(), pixels.data(), bytes, SPNG_FMT_RGBA8, 0)) return "not decodable";
    size = QSize(int(ihdr.width), int(ihdr.height));
    return pixels;
}

// The rows as stored: the file's image data inflated, a filter byte before each row.
QByteArray storedRows(const QByteArray& file, qsizetype expectedBytes)
{
    QByteArray stream;
    // Chunks start after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, hence 12 bytes besides the data: IHDR at 8 with 13 data bytes
    // puts the next chunk at 33.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const uchar*>(file.constData() + at);
        const qsizetype length = qsizetype(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // The image data may be spread over several IDAT chunks, which form one zlib stream only
        // when joined in file order.
        if (file.sliced(at + 4, 4) == "IDAT") stream.append(file.sliced(at + 8, length));
        at += length + 12;
    }
    QByteArray rows(expectedBytes, Qt::Uninitialized);
    uLongf length = uLongf(rows.size());
    // The buffer has exactly the expected size, so longer data makes uncompress fail, and shorter
    // data is caught by the length comparison.
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                   reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())) != Z_OK ||
        qsizetype(length) != expectedBytes)
        return "not one zlib stream of the image's rows";
    return rows;
}

std::set<int> filterTypes(const QByteArray& rows, int height)
{
    std::set<int> types;
    // All rows are equally long, so the filter bytes lie at multiples of this length. For 37 RGB
    // pixels it is 37 * 3 + 1 = 112, giving offsets 0, 112, 224 and so on.
    const qsizetype line = rows.size() / std::max(1, height);
    for (int y = 0; y < height; ++y) types.insert(uchar(rows.at(y * line)));
    return types;
}

} // namespace

TEST(PngWriter, RowsOfEveryFilterDecodeToTheSamePixels)
{
    for (const bool transparent : {false, true})
        for (const QSize size : {QSize(37, 29), QSize(64, 15)}) {
            const QImage image = rowKindsImage(size.width(), size.height(), transparent, false);
            const auto file = ImageEncoders::png(image);
            ASSERT_TRUE(file);
            QSize decodedSize;
            EXPECT_EQ(decodedRgba(*file, decodedSize), expectedRgba(image)) << size.width() << " " << transparent;
            EXPECT_EQ(decodedSize, size);
            // The colour type is at offset 25: 8 bytes of signature, 8 of chunk length and type, 4
            // each for width and height, and 1 for bit depth.
            EXPECT_EQ(int(file->at(25)), transparent ? 6 : 2); // RGBA only when needed
            const int pixelBytes = transparent ? 4 : 3;
            const QByteArray rows = storedRows(*file, qsizetype(size.width() * pixelBytes + 1) * size.height());
            // The numbers are PNG's none, sub, up, average and paeth. With 29 or 15 rows, each of
            // the seven row kinds occurs at least twice.
            EXPECT_EQ(filterTypes(rows, size.height()), (std::set<int>{0, 1, 2, 3, 4}))
                << size.width() << " " << transparent;
        }
}

TEST(PngWriter, AnyPieceSizeGivesTheSameRowsAndPixels)
{
    const QSize sizes[] = {QSize(1, 1), QSize(1, 9), QSize(9, 1), QSize(37, 23), QSize(333, 41), QSize(640, 97)};
    for (const QSize size : sizes)
        for (const int content : {0, 1, 2, 3}) {
            // Contents 0 and 1 are the row kinds, 2 and 3 the photo-like image, and the odd ones
            // have alpha. Even at 1 x 1 those have a pixel that is not opaque, alpha 0 or 128, so
            // four bytes a pixel can be relied on below.
            const bool alpha = content % 2;
            const QImage image = content < 2 ? rowKindsImage(size.width(), size.height(), alpha, alpha)
                                             : photoLikeImage(size.width(), size.height(), alpha);
            const QByteArray expected = expectedRgba(image);
            const qsizetype storedBytes = qsizetype(size.width() * (alpha ? 4 : 3) + 1) * size.height();
            QByteArray firstRows;
            // 7 does not divide the larger heights evenly, as in 23 = 3 * 7 + 2, and 1000 exceeds
            // the height of every image here.
            for (const int rowsPerPiece : {0, 1, 2, 7, 1000}) {
                auto settings = ImageEncoders::PngSettings::glimso();
                settings.rowsPerPiece = rowsPerPiece;
                const auto file = ImageEncoders::png(image, settings);
                ASSERT_TRUE(file);
                QSize decodedSize;
                EXPECT_EQ(decodedRgba(*file, decodedSize), expected)
                    << size.width() << "x" << size.height() << " content " << content << " rows " << rowsPerPiece;
                EXPECT_EQ(decodedSize, size);
                // A row's filter depends on the row above only, never on where pieces start.
                const QByteArray rows = storedRows(*file, storedBytes);
                // The rows from the first setting become the reference for the others.
                if (firstRows.isEmpty()) firstRows = rows;
                EXPECT_EQ(rows, firstRows) << size.width() << "x" << size.height() << " rows " << rowsPerPiece;
            }
        }
}

TEST(PngWriter, UnfilteredRowsAndTheLibrarysWriterDecodeToTheSamePixels)
{
    auto unfiltered = ImageEncoders::PngSettings::glimso();
    unfiltered.filtered = false;
    for (const auto& settings : {unfiltered, ImageEncoders::PngSettings::libraryDefaults()})
        for (const bool alpha : {false, true}) {
            const QImage image = rowKindsImage(41, 19, alpha, alpha);
            const auto file = ImageEncoders::png(image, settings);
            ASSERT_TRUE(file);
            QSize decodedSize;
            EXPECT_EQ(decodedRgba(*file, decodedSize), expectedRgba(image)) << settings.library << alpha;
        }
    const QImage image = rowKindsImage(41, 19, false, false);
    // Unfiltered rows still carry their filter byte, which must then be 0. The image is opaque, so
    // a row takes 41 * 3 + 1 = 124 bytes.
    EXPECT_EQ(filterTypes(storedRows(*ImageEncoders::png(image, unfiltered), 19 * (41 * 3 + 1)), 19),
              std::set<int>{0});
}
