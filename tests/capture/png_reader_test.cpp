/*
 * Encodes small drawings in memory, decodes them with PngReader and HeicReader and compares the
 * results, PNG pixel by pixel with what Qt reads from the same bytes and HEIC within a tolerance,
 * while bytes that are no image must give a null QImage.
 */
#include "capture/png_reader.h"

#include "capture/image_encoders.h"
#include "capture/heic_reader.h"

#include "core/image.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

TEST(PngReader, DecodesEveryPngLayoutAsQtDoes)
{
    QImage source(37, 21, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    {
        QPainter p(&source);
        p.fillRect(2, 2, 20, 10, QColor(255, 40, 10));
        // Overlaps the red and runs past it, so the picture holds opaque, partly transparent and
        // empty pixels.
        p.fillRect(10, 5, 20, 12, QColor(0, 90, 200, 128));
    }
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_Grayscale8,
                                        QImage::Format_Indexed8, QImage::Format_RGBA64}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.convertToFormat(format).save(&buffer, "PNG"));
        // Qt decodes the same bytes, so whatever the conversion to the format loses is missing on
        // both sides.
        const QImage expected = toImageFormat(QImage::fromData(bytes, "PNG"));
        const QImage decoded = PngReader::decode(bytes);
        ASSERT_EQ(decoded.size(), expected.size()) << format;
        EXPECT_EQ(decoded.format(), kImageFormat);
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x)
                ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << format << " at " << x << "," << y;
    }
}

TEST(PngReader, RefusesWhatIsNotAPng)
{
    // A complete PNG signature with no chunk after it.
    EXPECT_TRUE(PngReader::decode(QByteArray("\x89PNG\r\n\x1a\n", 8)).isNull());
    EXPECT_TRUE(PngReader::decode("hello").isNull());
    EXPECT_TRUE(PngReader::decode({}).isNull());
}

TEST(HeicReader, ReadsWhatGlimsoWrites)
{
    QImage source = makeImage(64, 48);
    source.fill(QColor(30, 120, 220));
    const auto heic = ImageEncoders::heic(source, 0.9);
    if (!heic) GTEST_SKIP() << "no HEIC encoder here";
    const QImage decoded = HeicReader::decode(*heic);
    ASSERT_EQ(decoded.size(), source.size());
    const QColor centre = decoded.pixelColor(32, 24);
    // HEIC at quality 0.9 is lossy, so even a flat colour may shift a little.
    EXPECT_NEAR(centre.red(), 30, 8);
    EXPECT_NEAR(centre.green(), 120, 8);
    EXPECT_NEAR(centre.blue(), 220, 8);
    EXPECT_TRUE(HeicReader::decode("not heic").isNull());
}
