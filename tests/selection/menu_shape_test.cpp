#include "selection/menu_shape.h"

#include "core/image.h"

#include <QPainter>
#include <gtest/gtest.h>

using glimso::PixelBox;
using glimso::Rect;
namespace MS = glimso::MenuShape;

namespace {

// The bytes of a grey image, w bytes per row (without the image's row padding).
std::vector<uint8_t> greyBytes(const QImage& image)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        out.insert(out.end(), row, row + image.width());
    }
    return out;
}

// A row of `w` bytes that is 0 for the first and last n and 255 between.
std::vector<uint8_t> insetRow(int w, int n)
{
    std::vector<uint8_t> row(w, 255);
    for (int i = 0; i < n && i < w; ++i) row[i] = row[w - 1 - i] = 0;
    return row;
}

std::vector<uint8_t> rowOf(const std::vector<uint8_t>& bytes, int w, int y)
{
    return {bytes.begin() + y * w, bytes.begin() + (y + 1) * w};
}

} // namespace

TEST(MenuShape, CornerTable)
{
    const int expected[30] = {26, 18, 15, 12, 11, 9, 8, 7, 6, 5, 5, 4, 4, 3, 3,
                              2,  2,  2,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 30; ++i) EXPECT_EQ(MS::cornerInsets2x[i], expected[i]) << i;
}

TEST(MenuShape, AlphaOfImages)
{
    EXPECT_EQ(MS::alpha(QImage()), std::nullopt);

    // A premultiplied image: alpha bytes row by row, top first.
    QImage image = glimso::makeImage(3, 2);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(10, 20, 30, 40));
    image.setPixel(2, 0, qRgba(200, 200, 200, 255));
    image.setPixel(0, 1, qRgba(1, 1, 1, 128));
    image.setPixel(1, 1, qRgba(0, 0, 0, 1));
    image.setPixel(2, 1, qRgba(0, 0, 0, 254));
    EXPECT_EQ(MS::alpha(image), (MS::AlphaBuffer{0, 40, 255, 128, 1, 254}));

    // Other formats are converted: straight alpha keeps its alpha, no alpha is opaque.
    QImage straight(2, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(255, 0, 0, 77));
    straight.setPixel(1, 0, qRgba(0, 255, 0, 200));
    EXPECT_EQ(MS::alpha(straight), (MS::AlphaBuffer{77, 200}));
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    EXPECT_EQ(MS::alpha(rgb), (MS::AlphaBuffer{255, 255, 255, 255}));
    QImage grey(5, 1, QImage::Format_Grayscale8); // 5 bytes per row padded to 8
    grey.fill(0);
    EXPECT_EQ(MS::alpha(grey), MS::AlphaBuffer(5, 255));
}

TEST(MenuShape, AlphaOfAPaintedMenu)
{
    QImage image = glimso::makeImage(40, 30);
    {
        QPainter p(&image);
        p.fillRect(5, 4, 20, 10, QColor(30, 30, 30, 230));
    }
    const auto a = MS::alpha(image);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 40u * 30u);
    EXPECT_EQ(MS::opaqueBounds(*a, 40, 30, 128), (PixelBox{5, 4, 20, 10}));
}

TEST(MenuShape, OpaqueBounds)
{
    // 4 x 3
    const MS::AlphaBuffer buf{0,   0,   127, 0,   //
                              0,   128, 0,   0,   //
                              0,   0,   0,   200};
    const struct {
        const char* name;
        MS::AlphaBuffer alpha;
        int w, h;
        uint8_t threshold;
        std::optional<PixelBox> expected;
    } cases[] = {
        {"two pixels", buf, 4, 3, 128, PixelBox{1, 1, 3, 2}},
        {"lower threshold", buf, 4, 3, 127, PixelBox{1, 0, 3, 3}},
        {"never reaches 128", MS::AlphaBuffer(12, 127), 4, 3, 128, std::nullopt},
        {"all opaque", MS::AlphaBuffer(12, 255), 4, 3, 128, PixelBox{0, 0, 4, 3}},
        {"single pixel", {0, 0, 0, 0, 0, 255}, 3, 2, 128, PixelBox{2, 1, 1, 1}},
        {"buffer too small", MS::AlphaBuffer(11, 255), 4, 3, 128, std::nullopt},
        {"larger buffer is fine", MS::AlphaBuffer(13, 255), 4, 3, 128, PixelBox{0, 0, 4, 3}},
        {"zero width", MS::AlphaBuffer(12, 255), 0, 3, 128, std::nullopt},
        {"negative height", MS::AlphaBuffer(12, 255), 4, -3, 128, std::nullopt},
        {"threshold 0 takes all", MS::AlphaBuffer(12, 0), 4, 3, 0, PixelBox{0, 0, 4, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MS::opaqueBounds(c.alpha, c.w, c.h, c.threshold), c.expected) << c.name;
}

TEST(MenuShape, VisibleRect)
{
    const struct {
        const char* name;
        Rect frame;
        int imageWidth;
        PixelBox box;
        Rect expected;
    } cases[] = {
        {"scale 2", Rect(500, 300, 200, 150), 400, {8, 6, 384, 280}, Rect(504, 303, 192, 140)},
        {"scale 1", Rect(500, 300, 200, 150), 200, {8, 6, 184, 140}, Rect(508, 306, 184, 140)},
        {"scale 1.5", Rect(0, 0, 100, 100), 150, {3, 6, 141, 138}, Rect(2, 4, 94, 92)},
        {"no image width", Rect(500, 300, 200, 150), 0, {8, 6, 384, 280},
         Rect(500, 300, 200, 150)},
        {"empty frame", Rect(500, 300, 0, 150), 400, {8, 6, 384, 280}, Rect(500, 300, 0, 150)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MS::visibleRect(c.frame, c.imageWidth, c.box), c.expected) << c.name;
}

TEST(MenuShape, RoundedMaskBytesRows)
{
    // (width, height, scale, row, transparent pixels at each end of that row)
    const struct {
        int w, h;
        double scale;
        int row;
        int n;
    } cases[] = {
        // Scale 2: the table row for row.
        {100, 100, 2, 0, 26},
        {100, 100, 2, 1, 18},
        {100, 100, 2, 9, 5},
        {100, 100, 2, 29, 1},
        {100, 100, 2, 30, 0},
        {100, 100, 2, 50, 0},
        {100, 100, 2, 99, 26}, // mirrored from the bottom
        {100, 100, 2, 98, 18},
        {100, 100, 2, 70, 1},  // d = 29
        {100, 100, 2, 69, 0},  // d = 30
        // Scale 1: every second entry, halves away from zero.
        {100, 100, 1, 0, 13},
        {100, 100, 1, 1, 8},  // 15 x 0.5 = 7.5 -> 8
        {100, 100, 1, 2, 6},  // 11 x 0.5 = 5.5 -> 6
        {100, 100, 1, 14, 1}, // 1 x 0.5 = 0.5 -> 1
        {100, 100, 1, 15, 0},
        // Scales below 0.5 count as 0.5: k = 4d; n = round(inset / 4).
        {100, 100, 0.25, 0, 7}, // 26 x 0.25 = 6.5 -> 7
        {100, 100, 0.5, 0, 7},
        {100, 100, 0.5, 7, 0},  // k = 28: 0.25 -> 0
        // Scale 3: k = trunc(2d / 3); n = round(1.5 x inset).
        {100, 100, 3, 0, 39},
        {100, 100, 3, 1, 39}, // k = 0
        {100, 100, 3, 2, 27}, // k = 1: 27
        {100, 100, 3, 44, 2}, // k = 29: 1.5 -> 2
        {100, 100, 3, 45, 0}, // k = 30
        // Capped at w / 2 (integer division).
        {10, 100, 2, 0, 5},
        {11, 100, 2, 0, 5},
        {11, 100, 2, 14, 3},
        // A short mask: both ends count from the nearer edge.
        {100, 3, 2, 0, 26},
        {100, 3, 2, 1, 18},
        {100, 3, 2, 2, 26},
        {100, 1, 2, 0, 26},
    };
    for (const auto& c : cases) {
        const auto bytes = MS::roundedMaskBytes(c.w, c.h, c.scale);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.w) * c.h);
        EXPECT_EQ(rowOf(bytes, c.w, c.row), insetRow(c.w, c.n))
            << c.w << "x" << c.h << " scale " << c.scale << " row " << c.row;
    }
}

TEST(MenuShape, RoundedMaskBytesDegenerate)
{
    EXPECT_TRUE(MS::roundedMaskBytes(0, 10, 2).empty());
    EXPECT_TRUE(MS::roundedMaskBytes(10, 0, 2).empty());
    EXPECT_TRUE(MS::roundedMaskBytes(-5, 10, 2).empty());
    // 10 wide: row 0 is capped at 5 on each side, so the whole row is 0.
    const auto bytes = MS::roundedMaskBytes(10, 100, 2);
    EXPECT_EQ(rowOf(bytes, 10, 0), std::vector<uint8_t>(10, 0));
    // 1 wide: w / 2 = 0, nothing is cut.
    EXPECT_EQ(MS::roundedMaskBytes(1, 5, 2), std::vector<uint8_t>(5, 255));
}

TEST(MenuShape, RoundedMaskImage)
{
    EXPECT_EQ(MS::roundedMask(0, 10, 2), std::nullopt);
    EXPECT_EQ(MS::roundedMask(10, -1, 2), std::nullopt);
    // 61 wide: rows are padded to 64 bytes in the image.
    const auto image = MS::roundedMask(61, 70, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(image->size(), QSize(61, 70));
    EXPECT_FALSE(image->hasAlphaChannel());
    EXPECT_EQ(greyBytes(*image), MS::roundedMaskBytes(61, 70, 2));
}

TEST(MenuShape, MaskImageTracedFromAlpha)
{
    // 100 x 3: row 0 opaque from column 3 to 96, row 1 all below 128, row 2 empty.
    const int W = 100, H = 3;
    MS::AlphaBuffer a(W * H, 0);
    for (int c = 0; c < W; ++c) {
        a[c] = c < 3 || c > 96 ? 60 : (c == 50 ? 20 : 200); // a faint hole inside the span
        a[W + c] = static_cast<uint8_t>(c);                   // 0 ... 99
    }
    const auto mask = MS::maskImage(a, W, H, PixelBox{0, 0, W, H});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->format(), QImage::Format_Grayscale8);
    const auto bytes = greyBytes(*mask);
    for (int c = 0; c < W; ++c) {
        EXPECT_EQ(bytes[c], c < 3 || c > 96 ? 60 : 255) << "row 0 column " << c;
        EXPECT_EQ(bytes[W + c], c < 40 ? 0 : c) << "row 1 column " << c;
        EXPECT_EQ(bytes[2 * W + c], 0) << "row 2 column " << c;
    }
}

TEST(MenuShape, MaskImageCrop)
{
    // 6 x 4 image; crop (1, 1, 4, 2).
    const MS::AlphaBuffer a{0,   0,   0,   0,   0,   0,   //
                            255, 50,  130, 10,  200, 255, //
                            0,   39,  40,  41,  0,   0,   //
                            0,   0,   0,   0,   0,   0};
    const auto mask = MS::maskImage(a, 6, 4, PixelBox{1, 1, 4, 2});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->size(), QSize(4, 2));
    // Row 1 within the crop: 50 130 10 200 -> first 128+ at crop column 1, last at 3.
    // Row 2: 39 40 41 0 -> no opaque pixels; below 40 becomes 0.
    EXPECT_EQ(greyBytes(*mask), (std::vector<uint8_t>{50, 255, 255, 255, 0, 40, 41, 0}));

    const struct {
        const char* name;
        PixelBox crop;
        std::size_t bufferSize;
    } bad[] = {
        {"negative x", {-1, 0, 2, 2}, 24},
        {"negative y", {0, -1, 2, 2}, 24},
        {"zero width", {0, 0, 0, 2}, 24},
        {"zero height", {0, 0, 2, 0}, 24},
        {"past the right edge", {5, 0, 2, 2}, 24},
        {"past the bottom edge", {0, 3, 2, 2}, 24},
        {"buffer too small", {0, 0, 2, 2}, 23},
    };
    for (const auto& c : bad) {
        MS::AlphaBuffer buf(c.bufferSize, 255);
        EXPECT_EQ(MS::maskImage(buf, 6, 4, c.crop), std::nullopt) << c.name;
    }
    // The whole image is a valid crop.
    EXPECT_TRUE(MS::maskImage(MS::AlphaBuffer(24, 255), 6, 4, PixelBox{0, 0, 6, 4}));
}
