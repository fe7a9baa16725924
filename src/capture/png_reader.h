#pragma once

#include "style/canvas_limits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glimso::PngReader {

// The PNG file's image, in Glimso's pixel format, by libspng (which reads a large capture
// several times as fast as Qt's reader): a screenshot's (8-bit RGB or RGBA) through
// PngStream, any other whole. Null when the bytes are not a PNG libspng can decode whole (the reason, in
// English, in `why`) or the image has more than `maxPixels`.
QImage decode(const QByteArray& bytes, QString* why = nullptr, double maxPixels = kMaxCanvasPixels);

} // namespace glimso::PngReader
