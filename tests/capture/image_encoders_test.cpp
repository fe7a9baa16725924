/*
 * Encodes small generated images as PNG, JPEG and HEIC in memory, decodes them again and compares
 * the pixels. PNG has to give back the exact RGBA bytes, while the lossy formats only need a small
 * mean difference from an image that Saver::opaque has flattened first. Qt decodes the PNG and
 * JPEG results; HEIC goes through libheif in decodeHeic. The remaining checks cover the conversion
 * of quality to a percentage, input that yields no file, and the blending done by the flattening
 * step itself.
 */
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "core/image.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <QPainter>
#include <cmath>
#include <memory>

using namespace glimso;

namespace {

// Opaque red on the left, a half-transparent blue band, fully transparent on the right.
QImage transparentSample(int w = 37, int h = 21)
{
    // At the default width of 37, w / 3 is 12: red fills columns 0 to 11, blue 12 to 23, and
    // columns 24 to 36 keep what makeImage put there, which the tests below expect to be
    // transparent.
    QImage image = makeImage(w, h);
    QPainter p(&image);
    p.fillRect(0, 0, w / 3, h, QColor(220, 30, 40));
    p.fillRect(w / 3, 0, w / 3, h, QColor(20, 60, 200, 128));
    return image;
}

// An opaque image with a gradient and some structure, for the lossy formats.
QImage opaqueSample(int w, int h)
{
    // This constructor leaves the pixels uninitialised, so the loops must set every one. The
    // std::max calls keep a side of one pixel from dividing by zero: at w = 1 red is 0 * 255 / 1 =
    // 0.
    QImage image(w, h, kImageFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1),
                                (x / 8 + y / 8) % 2 ? 200 : 60));
    return image;
}

// The pixels as unpremultiplied RGBA bytes: equal images, whatever their colour space tag.
QByteArray rgbaBytes(const QImage& image)
{
    // With four bytes a pixel the scan lines need no alignment padding, so the whole buffer can be
    // compared without stray bytes.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    return QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
}

// The largest per-channel difference between two images of one size, alpha ignored.
int maxDifference(const QImage& a, const QImage& b)
{
    // The loops below take their bounds from the first image, so the second must have the same
    // size.
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Mean per-channel difference: lossy formats blur edges, so judge them on average.
double meanDifference(const QImage& a, const QImage& b)
{
    // Both images must have the same size here too, and must not be empty, since the sum is
    // divided by the pixel count.
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Returns the primary image as 8-bit RGB, or a null image when a step fails; the caller's size
// check then reports the failure.
QImage decodeHeic(const QByteArray& file)
{
    // The context reads straight from the bytes of the file, so these must outlive it. They do:
    // the context is freed on return, while the caller still holds the array.
    std::unique_ptr<heif_context, void (*)(heif_context*)> ctx(heif_context_alloc(),
                                                               heif_context_free);
    if (heif_context_read_from_memory_without_copy(ctx.get(), file.constData(), size_t(file.size()),
                                                   nullptr)
            .code)
        return {};
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(ctx.get(), &handle).code) return {};
    heif_image* decoded = nullptr;
    const heif_error e = heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                           heif_chroma_interleaved_RGB, nullptr);
    // Released before the error check, so that the handle is freed whether or not decoding
    // succeeded.
    heif_image_handle_release(handle);
    if (e.code) return {};
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = heif_image_get_height(decoded, heif_channel_interleaved);
    // The inner QImage only wraps libheif's memory, using its stride because rows may be padded.
    // The deep copy has to be made before heif_image_release frees that memory.
    const QImage image = QImage(plane, w, h, stride, QImage::Format_RGB888).copy();
    heif_image_release(decoded);
    return image;
}

} // namespace

TEST(ImageEncoders, ExtensionsAndQuality)
{
    EXPECT_EQ(ImageEncoders::extension(ImageFormat::png), "png");
    EXPECT_EQ(ImageEncoders::extension(ImageFormat::jpeg), "jpg");
    EXPECT_EQ(ImageEncoders::extension(ImageFormat::heic), "heic");
    // Values outside 0 to 1 are clamped and 0.555 rounds up to 56. NaN compares false with
    // everything, so an ordinary clamp could let it through; it has to come out as 0.
    const struct {
        double quality;
        int percent;
    } cases[] = {{0.9, 90}, {0, 0}, {1, 100}, {0.555, 56}, {-3, 0}, {7, 100}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageEncoders::percentQuality(c.quality), c.percent) << c.quality;
}

TEST(ImageEncoders, PngKeepsEveryPixelAndTheTransparency)
{
    // The first image is transparent in its top right pixel and the second is opaque throughout,
    // so the colour type check below sees both outcomes.
    for (const QImage& image : {transparentSample(), opaqueSample(33, 7)}) {
        const auto file = ImageEncoders::png(image);
        ASSERT_TRUE(file);
        const QImage decoded = QImage::fromData(*file, "PNG");
        ASSERT_EQ(decoded.size(), image.size());
        EXPECT_EQ(rgbaBytes(decoded), rgbaBytes(image));
        // Colour type in the header: RGBA (6) only when some pixel is not opaque.
        EXPECT_EQ(int(file->at(25)), image.pixelColor(image.width() - 1, 0).alpha() == 255 ? 2 : 6);
    }
    // The library's own filter choice decodes to the same pixels.
    const auto withDefaults =
        ImageEncoders::png(transparentSample(), ImageEncoders::PngSettings::libraryDefaults());
    ASSERT_TRUE(withDefaults);
    EXPECT_EQ(rgbaBytes(QImage::fromData(*withDefaults, "PNG")), rgbaBytes(transparentSample()));
}

TEST(ImageEncoders, LossyFormatsDecodeCloseToTheFlattenedImage)
{
    // 33 x 17 and 1 x 1 do not fill whole 8 x 8 JPEG blocks, yet the decoded size must still be
    // exact.
    for (const QSize size : {QSize(64, 48), QSize(33, 17), QSize(1, 1)}) {
        const QImage image = Saver::opaque(opaqueSample(size.width(), size.height()), Qt::white);
        const auto jpeg = ImageEncoders::jpeg(image, 0.9);
        ASSERT_TRUE(jpeg) << size.width();
        const QImage fromJpeg = QImage::fromData(*jpeg, "JPEG");
        ASSERT_EQ(fromJpeg.size(), size);
        EXPECT_LT(meanDifference(fromJpeg, image), 10.0);

        const auto heic = ImageEncoders::heic(image, 0.9);
        ASSERT_TRUE(heic) << size.width();
        const QImage fromHeic = decodeHeic(*heic);
        // Stops here if decoding gave a null image, because meanDifference reads both images at
        // the same coordinates.
        ASSERT_EQ(fromHeic.size(), size);
        EXPECT_LT(meanDifference(fromHeic, image), 10.0);
    }
    // Quality reaches the encoder: a lower one makes a smaller file.
    const QImage large = opaqueSample(256, 256);
    EXPECT_LT(ImageEncoders::jpeg(large, 0.3)->size(), ImageEncoders::jpeg(large, 0.95)->size());
    EXPECT_LT(ImageEncoders::heic(large, 0.3)->size(), ImageEncoders::heic(large, 0.95)->size());
}

TEST(ImageEncoders, ImagesThatCannotBeEncodedGiveNothing)
{
    EXPECT_FALSE(ImageEncoders::png(QImage()));
    EXPECT_FALSE(ImageEncoders::jpeg(QImage(), 0.9));
    EXPECT_FALSE(ImageEncoders::heic(QImage(), 0.9));
    // Wider than the JPEG format allows (65,535): the library's error, not an exit.
    QImage wide(70000, 1, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    EXPECT_FALSE(ImageEncoders::jpeg(wide, 0.9));
}

TEST(ImageEncoders, OpaqueFlattensOntoTheBackground)
{
    const QImage flat = Saver::opaque(transparentSample(), Qt::white);
    EXPECT_FALSE(flat.hasAlphaChannel());
    EXPECT_EQ(flat.pixel(0, 0), qRgb(220, 30, 40));
    EXPECT_EQ(flat.pixel(36, 0), qRgb(255, 255, 255));
    const QRgb band = flat.pixel(18, 0); // half blue over white
    // Column 18 lies in the blue band, with alpha 128 of 255. Blue becomes about 200 * 0.5 + 255 *
    // 0.5 = 227 and red about 137; the tolerance of 2 absorbs rounding from premultiplied storage.
    EXPECT_NEAR(qBlue(band), (200 + 255) / 2, 2);
    EXPECT_NEAR(qRed(band), (20 + 255) / 2, 2);
    const QImage already = opaqueSample(4, 4).convertToFormat(QImage::Format_RGB32);
    // Equal cache keys mean the very same image data came back: an image without an alpha channel
    // is not copied.
    EXPECT_EQ(Saver::opaque(already, Qt::white).cacheKey(), already.cacheKey());
    EXPECT_EQ(maxDifference(Saver::opaque(opaqueSample(9, 9), Qt::black), opaqueSample(9, 9)), 0);
}
