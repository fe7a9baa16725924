#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace glimso::JpegReader {

// The JPEG's image through libjpeg, in Glimso's pixel format, or null with the reason in
// `why` (English). Data that ends before the image does is an error here, where libjpeg
// only warns and fills the rest with grey. Refuses images of more than `maxPixels`.
QImage decode(const QByteArray& bytes, double maxPixels, QString* why = nullptr);

} // namespace glimso::JpegReader
