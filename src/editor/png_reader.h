#pragma once

#include <QByteArray>
#include <QImage>

namespace glimso::PngReader {

// The PNG file's image, decoded with libspng (which reads a large capture about twice as
// fast as Qt's reader), in Glimso's pixel format. Null when the bytes are not a PNG
// libspng can decode or the image would be larger than a canvas may be.
QImage decode(const QByteArray& bytes);

} // namespace glimso::PngReader
