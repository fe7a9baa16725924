/*
 * Brings images into the program's one pixel format, converting existing ones or allocating new
 * ones.
 */
#include "core/image.h"

namespace glimso {

QImage toImageFormat(const QImage& image)
{
    if (image.isNull() || image.format() == kImageFormat) return image;
    return image.convertToFormat(kImageFormat);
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
