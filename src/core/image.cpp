/*
 * Brings images to the shared pixel format, as a converted result or in place, and makes blank
 * ones in it; null images pass through unchanged.
 */
#include "core/image.h"

namespace glimso {

QImage toImageFormat(const QImage& image)
{
    if (image.isNull() || image.format() == kImageFormat) return image;
    return image.convertToFormat(kImageFormat);
}

void convertToImageFormatInPlace(QImage& image)
{
    if (image.isNull() || image.format() == kImageFormat) return;
    if (image.format() != QImage::Format_RGBA8888) {
        image.convertTo(kImageFormat);
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* bytes = image.scanLine(y);
        auto* pixels = reinterpret_cast<QRgb*>(bytes);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* p = bytes + x * 4;
            // All four bytes are read before the same four are overwritten: 255, 0, 0, 128 becomes
            // 0x80800000.
            pixels[x] = qPremultiply(qRgba(p[0], p[1], p[2], p[3]));
        }
    }
    // Only the format label changes, since both formats use 32 bits a pixel.
    image.reinterpretAsFormat(kImageFormat);
}

QImage makeImage(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, kImageFormat);
    if (image.isNull()) return {};
    // QImage leaves new pixels uninitialised.
    image.fill(Qt::transparent);
    return image;
}

} // namespace glimso
