#include "capture/image_encoders.h"

#include <QFileInfo>

namespace glimso::ImageEncoders {

std::optional<ImageFormat> formatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") return ImageFormat::png;
    if (suffix == u"jpg" || suffix == u"jpeg") return ImageFormat::jpeg;
    if (suffix == u"heic") return ImageFormat::heic;
    return std::nullopt;
}

QString extension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png: return QStringLiteral("png");
    case ImageFormat::jpeg: return QStringLiteral("jpg");
    case ImageFormat::heic: return QStringLiteral("heic");
    }
    return QStringLiteral("png");
}

int percentQuality(double quality)
{
    if (!(quality >= 0)) return 0; // NaN as well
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
