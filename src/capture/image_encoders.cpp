/*
 * Sends an image to the encoder of its format and turns a 0…1 quality into whole percents.
 */
#include "capture/image_encoders.h"

namespace glimso::ImageEncoders {

QString extension(ImageFormat format) { return fileExtension(format); }

int percentQuality(double quality)
{
    if (!(quality >= 0)) return 0; // NaN as well
    // Adding 0.5 before the cut rounds to the nearest: 0.856 gives 86.1, cut to 86.
    return quality >= 1 ? 100 : int(quality * 100 + 0.5);
}

std::optional<QByteArray> encode(const QImage& image, ImageFormat format, double quality)
{
    switch (format) {
    case ImageFormat::png: return png(image);
    case ImageFormat::jpeg: return jpeg(image, quality);
    case ImageFormat::heic: return heic(image, quality);
    }
    return std::nullopt;
}

} // namespace glimso::ImageEncoders
