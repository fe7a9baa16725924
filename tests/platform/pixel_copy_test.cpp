#include "core/image.h"
#include "platform/x11/pixel_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace glimso;

namespace {

// Little-endian bytes of one 32-bit pixel.
void put(std::vector<uint8_t>& bytes, size_t at, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    bytes[at] = b0; bytes[at + 1] = b1; bytes[at + 2] = b2; bytes[at + 3] = b3;
}

} // namespace

TEST(PixelCopy, OpaqueServerPixelsBecomeOpaqueImagePixels)
{
    // 2 × 2 pixels, rows padded to 12 bytes; the padding byte (X) holds rubbish.
    std::vector<uint8_t> data(24, 0xee);
    put(data, 0, 0x10, 0x20, 0x30, 0x00);  // B G R X
    put(data, 4, 0xff, 0x00, 0x00, 0x7f);
    // The second row starts at 12, the stride, and not at 8, where the pixels of the first row
    // end.
    put(data, 12, 0x00, 0xff, 0x00, 0x12);
    put(data, 16, 0x00, 0x00, 0xff, 0xff);
    const QImage image = imageFromServerPixels(data.data(), 2, 2, 12, {});
    ASSERT_EQ(image.format(), kImageFormat);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgba(0x30, 0x20, 0x10, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 0xff, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgba(0, 0xff, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(0xff, 0, 0, 255));
}

TEST(PixelCopy, AlphaPixelsStayPremultipliedAndSwappedOrdersAreRead)
{
    std::vector<uint8_t> data(8);
    put(data, 0, 0x40, 0x00, 0x00, 0x80); // half-transparent blue, premultiplied
    put(data, 4, 0x00, 0x00, 0x00, 0x00); // transparent
    const QImage alpha = imageFromServerPixels(data.data(), 2, 1, 8, {true, false});
    // The bytes 40 00 00 80 are the word 0x80000040. Dividing the blue by the alpha would have
    // turned 0x40 into about 0x80.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(alpha.constScanLine(0))[0], 0x80000040u);
    EXPECT_EQ(qAlpha(alpha.pixel(1, 0)), 0);

    // A big-endian server sends X R G B.
    put(data, 0, 0x00, 0x30, 0x20, 0x10);
    const QImage swapped = imageFromServerPixels(data.data(), 1, 1, 4, {false, true});
    EXPECT_EQ(swapped.pixel(0, 0), qRgba(0x30, 0x20, 0x10, 255));
}

TEST(PixelCopy, BadSizesGiveNoImage)
{
    std::vector<uint8_t> data(16);
    EXPECT_TRUE(imageFromServerPixels(nullptr, 1, 1, 4, {}).isNull());
    EXPECT_TRUE(imageFromServerPixels(data.data(), 0, 1, 4, {}).isNull());
    EXPECT_TRUE(imageFromServerPixels(data.data(), 2, 1, 4, {}).isNull()); // stride too short
}

TEST(PixelCopy, InPlaceConversionGivesWhatTheCopyGives)
{
    // Every layout, over the same rubbish-padded rows: converted where they lie, the rows
    // hold what a copy would, and the padding past each row is left alone.
    const ServerPixels layouts[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const ServerPixels layout : layouts) {
        std::vector<uint8_t> data(3 * 20);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
        const QImage copy = imageFromServerPixels(data.data(), 4, 3, 20, layout);
        ASSERT_FALSE(copy.isNull());
        std::vector<uint8_t> inPlace = data;
        serverPixelsToImageFormat(inPlace.data(), 4, 3, 20, layout);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(std::memcmp(inPlace.data() + y * 20, copy.constScanLine(y), 16), 0)
                << "row " << y << " alpha " << layout.hasAlpha << " swapped " << layout.byteSwapped;
            EXPECT_EQ(std::memcmp(inPlace.data() + y * 20 + 16, data.data() + y * 20 + 16, 4), 0);
        }
    }
}
