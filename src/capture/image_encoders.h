#pragma once

#include "capture/image_format_path.h" // formatForPath
#include "settings/setting_enums.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace glimso {

// The file formats a capture is written in, each straight through its library. Every
// encoder takes any QImage, returns the whole file in memory, or nothing when the image
// cannot be encoded (null, too large for the format, library failure). Thread-safe.
namespace ImageEncoders {

// How the PNG writer stores the rows.
struct PngSettings {
    int compressionLevel;
    int strategy; // zlib strategy: Z_DEFAULT_STRATEGY, Z_FILTERED...
    bool filtered; // each row filtered as libpng's heuristic picks; otherwise stored as is
    bool library = false; // libspng's own writer on one thread, for comparisons
    int rowsPerPiece = 0; // rows deflated as one piece on a core; 0: about 1 MiB of them

    // What Glimso writes: rows filtered, zlib level 6, deflated on every core at once.
    static PngSettings glimso();
    // libspng's own choice: level 6, adaptive filtering over all five filters, Z_FILTERED.
    static PngSettings libraryDefaults();
};

// The extension of the format's files: "png", "jpg", "heic".
QString extension(ImageFormat format);

// PNG with its transparency: 8-bit RGBA, not premultiplied, with an sRGB chunk.
std::optional<QByteArray> png(const QImage& image,
                              const PngSettings& settings = PngSettings::glimso());

// JPEG at quality 0…1; the image is read as opaque (flatten it first).
std::optional<QByteArray> jpeg(const QImage& image, double quality);

// HEIC (HEVC through x265) at quality 0…1; the image is read as opaque (flatten it first).
std::optional<QByteArray> heic(const QImage& image, double quality);

// The image in the given format; quality applies to JPEG and HEIC.
std::optional<QByteArray> encode(const QImage& image, ImageFormat format, double quality);

// A 0…1 quality as the 0…100 scale of the lossy encoders, clamped.
int percentQuality(double quality);

} // namespace ImageEncoders
} // namespace glimso
