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

// deflate settings of the PNG writer.
struct PngSettings {
    int compressionLevel;
    int filterChoice; // a mask of SPNG_FILTER_CHOICE_* values; 0 writes every row unfiltered
    int strategy; // zlib strategy, Z_DEFAULT_STRATEGY or Z_FILTERED...

    // What Glimso writes: level 6 with every row unfiltered. Text and UI repeat exact
    // byte runs that deflate finds only in unfiltered rows; filters take two to four
    // times as long and, on such captures, make the file larger.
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
