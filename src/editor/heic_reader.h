#pragma once

#include <QByteArray>
#include <QImage>

namespace glimso::HeicReader {

// The primary image of a HEIC or HEIF file through libheif (Qt has no reader for them here),
// in Glimso's pixel format. Null when libheif is missing, the bytes do not decode, or the
// image would be larger than a canvas may be.
QImage decode(const QByteArray& bytes);

} // namespace glimso::HeicReader
