#pragma once

#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

namespace glimso {

// The text of a PowerPoint deck (PresentationML) with one 16:9 slide per step image, each
// picture centred on a white slide within a margin. Pure: the images themselves are files
// that the deck writer adds.
namespace PPTX {

inline constexpr qint64 kSlideWidth = 12192000; // EMU, 13.333 in
inline constexpr qint64 kSlideHeight = 6858000; // EMU, 7.5 in
inline constexpr double kMargin = 0.04;

// A picture's place on the slide, in EMU.
struct Placement {
    qint64 x = 0;
    qint64 y = 0;
    qint64 cx = 0;
    qint64 cy = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The image (pixels) scaled, up or down, to fill the slide less `margin` (a fraction of
// each side) and centred; an image without size gets the whole box.
Placement fit(QSizeF imageSize, double margin);

// Every XML part of the deck by its path in the package, for slides showing images of
// these pixel sizes in order; the images go to ppt/media/image<i>.png beside them.
QMap<QString, QString> parts(const QList<QSizeF>& imageSizes, const QString& title);

// The path of slide i's image (from 1) in the package.
QString mediaPath(int slide);

} // namespace PPTX
} // namespace glimso
