#pragma once

#include <QImage>

namespace glimso {

// Every image in Glimso is 8 bits per channel, RGBA with premultiplied alpha, sRGB. On
// Qt that is ARGB32_Premultiplied: QPainter's fastest target, and byte for byte the
// BGRX layout X11 hands us.
inline constexpr QImage::Format kImageFormat = QImage::Format_ARGB32_Premultiplied;

// The image in Glimso's format; the same shared image when it already is.
QImage toImageFormat(const QImage& image);

// An RGBA8888 image made Glimso's format in place, on this thread alone: Qt's own
// conversion of a large image hands pieces to its thread pool, and waits for good when the
// pool cannot start a thread (memory short). Other formats are converted as Qt does.
void convertToImageFormatInPlace(QImage& image);

// A fully transparent image of the given size, or a null image when it cannot be made.
QImage makeImage(int width, int height);

} // namespace glimso
