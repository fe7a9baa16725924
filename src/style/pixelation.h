#pragma once

#include <QImage>
#include <QRect>

// Pixelation in square cells anchored at the image's top-left corner; a cell takes the
// average colour of its pixels inside the image. Works on part of an image, so blur
// marks pay only for the cells they show.
namespace glimso::Pixelation {

// The cell size for a block: rounded to whole pixels, at least 1, at most the image's
// larger side (beyond it every block gives one cell). 0 for a block that is not a number
// or an empty image.
int cellSize(double block, QSize imageSize);

// Writes into `target` (the size and format of `source`, kImageFormat) every cell that
// meets `area`. Cells are always whole, so pixels near `area` may be written too.
// False when it cannot be done.
bool fillCells(const QImage& source, QImage& target, int cell, const QRect& area);

} // namespace glimso::Pixelation
