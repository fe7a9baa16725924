/*
 * Maps a path's extension to a capture format from the text alone, without opening the file.
 */
#include "capture/image_format_path.h"

#include <QFileInfo>

namespace glimso::ImageEncoders {

std::optional<ImageFormat> formatForPath(const QString& path)
{
    // The part after the last dot counts: "shot.old.PNG" gives "png".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png") return ImageFormat::png;
    if (suffix == u"jpg" || suffix == u"jpeg") return ImageFormat::jpeg;
    if (suffix == u"heic") return ImageFormat::heic;
    return std::nullopt;
}

} // namespace glimso::ImageEncoders
