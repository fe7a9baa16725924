#pragma once

#include "style/canvas_limits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glimso {

// Reading an image file, for every command and window that takes one: the one place that
// decides what counts as an image. A file is an image only when it decodes whole: data
// that ends early is a damaged file, not an image with a grey end. Any thread.
namespace ImageFile {

// Decoded images may be this large, in pixels: every image Glimso writes (the tallest
// scrolling capture included) reads back.
inline constexpr double kMaxPixels = kMaxCanvasPixels;

enum class Problem {
    none,
    notImage,  // cannot be opened, or is no image at all
    damaged,   // an image, but it does not decode whole
    tooLarge,  // a valid image with more pixels than the limit
    noMemory,  // the decoded image could not be allocated
};

struct Read {
    QImage image; // in Glimso's pixel format; null on a problem
    QByteArray format; // "png", "jpeg", "heic"...; empty when not an image
    Problem problem = Problem::notImage;
    QString reason; // what the decoder said, in English

    bool ok() const { return problem == Problem::none; }
    // For the command line (English): "not an image: PATH (why)",
    // "the image is larger than 1024 MB: PATH", ...
    QString message(const QString& path) const;
    // The same without the path, for the log ("not an image (why)").
    QString messageWithoutPath() const;
    // The kind alone: "not an image", "a damaged image", ...
    QString what() const;
};

// The file's image, with its EXIF orientation applied when `autoTransform` is on. Images
// of more than `maxPixels` are refused as tooLarge.
Read read(const QString& path, bool autoTransform = true, double maxPixels = kMaxPixels);

// The same for the bytes of a file.
Read decode(const QByteArray& bytes, bool autoTransform = true, double maxPixels = kMaxPixels);

} // namespace ImageFile
} // namespace glimso
