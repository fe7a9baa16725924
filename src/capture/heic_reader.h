#pragma once

#include "style/canvas_limits.h"

#include <QByteArray>
#include <QString>
#include <QImage>

namespace glimso::HeicReader {

// The primary image of a HEIC or HEIF file through libheif (Qt has no reader for them here),
// in Glimso's pixel format. Null when libheif is missing, the bytes do not decode, or the
// image would be larger than a canvas may be.
// The reason, in English, goes to `why`.
QImage decode(const QByteArray& bytes, QString* why = nullptr, double maxPixels = kMaxCanvasPixels);

} // namespace glimso::HeicReader
