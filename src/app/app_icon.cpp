/*
 * Draws the viewfinder mark with QPainter and lays badges for the current work over a tray icon.
 * trayIcon picks the badge; an image function then paints it at one size, and an icon builder
 * repeats that for each entry of `traySizes`, so that small sizes are drawn and not merely scaled.
 * Countdown, busy and scrolling share badgeImage, which covers the mark, while recordingImage
 * leaves the mark visible under its dot. Painting happens on a copy, so the base is unchanged.
 * Nothing is cached, and as pixmaps are used, the GUI application must exist first.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace glimso {

namespace {
const QColor ink(0x3d, 0x8b, 0xfd);
constexpr int traySizes[] = {16, 22, 24, 32, 48, 64, 128};
// Title bars, task switchers and the marks in Glimso's own windows ask for larger ones.
constexpr int windowSizes[] = {16, 22, 24, 32, 40, 48, 64, 128, 256};

QPixmap drawMark(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The floor of 1.5 holds for the smallest size only: 16 / 11 is 1.45 and becomes 1.5, while 64
    // gives 5.8.
    const qreal pen = std::max<qreal>(1.5, s / 11);
    // Half the pen keeps the stroke's outer edge inside the pixmap, and 6% is left as margin. At
    // 64 this is 2.9 + 3.84, about 6.75, so the brackets run from 6.75 to 57.25.
    const qreal inset = pen / 2 + s * 0.06;
    const qreal arm = s * 0.28;
    // Four corner brackets of a viewfinder, and a dot in the middle.
    QPainterPath path;
    const qreal a = inset, b = s - inset;
    path.moveTo(a, a + arm); path.lineTo(a, a); path.lineTo(a + arm, a);
    path.moveTo(b - arm, a); path.lineTo(b, a); path.lineTo(b, a + arm);
    path.moveTo(b, b - arm); path.lineTo(b, b); path.lineTo(b - arm, b);
    path.moveTo(a + arm, b); path.lineTo(a, b); path.lineTo(a, b - arm);
    p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // No brush is set yet. With one, QPainter would close each open bracket and fill it as a
    // triangle, so the brush for the dot comes afterwards.
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal r = s * 0.11;
    p.drawEllipse(QPointF(s / 2, s / 2), r, r);
    return pm;
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    for (int size : windowSizes) icon.addPixmap(drawMark(size));
    return icon;
}

namespace {

// A filled badge over the whole mark (at 16 px there is no room for both), with what
// `drawInside` paints on it in white; the badge's rectangle and side are given to it.
template <typename DrawInside>
QImage badgeImage(const QImage& base, DrawInside drawInside)
{
    QImage image = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The painter works in logical units: an image 44 pixels wide at ratio 2 is 22 wide here. Raw
    // pixels would make the badge too large and push it off centre.
    const qreal w = image.width() / image.devicePixelRatio();
    const qreal h = image.height() / image.devicePixelRatio();
    const qreal side = std::min(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A square centred on the longer side: on 30 by 22 it is 22 wide and starts at x = 4.
    const QRectF badge((w - side) / 2, (h - side) / 2, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(badge, side * 0.22, side * 0.22);
    p.setPen(Qt::white);
    p.setBrush(Qt::white);
    drawInside(p, badge, side);
    return image;
}

} // namespace

QImage countdownImage(const QImage& base, int remaining)
{
    if (remaining <= 0 || base.isNull()) return base;
    return badgeImage(base, [remaining](QPainter& p, const QRectF& badge, qreal side) {
        const QString digits = QString::number(remaining);
        QFont font;
        font.setBold(true);
        // Two digits need a smaller font to fit the width: with a side of 22, "9" gets 18 pixels
        // and "10" gets 13.
        font.setPixelSize(std::max(6, int(side * (digits.size() > 1 ? 0.62 : 0.82))));
        p.setFont(font);
        p.drawText(badge, Qt::AlignCenter, digits);
    });
}

QImage busyImage(const QImage& base)
{
    if (base.isNull()) return base;
    return badgeImage(base, [](QPainter& p, const QRectF& badge, qreal side) {
        // badgeImage leaves a white pen set, which would thicken the dots and narrow the gaps.
        p.setPen(Qt::NoPen);
        const qreal r = side * 0.09;
        for (int i = -1; i <= 1; ++i) p.drawEllipse(badge.center() + QPointF(i * side * 0.27, 0), r, r);
    });
}

QImage scrollingImage(const QImage& base)
{
    if (base.isNull()) return base;
    return badgeImage(base, [](QPainter& p, const QRectF& badge, qreal side) {
        const QPointF c = badge.center();
        const qreal w = std::max<qreal>(1.5, side * 0.12);
        p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // y grows downwards, so the shaft ends low and both strokes of the head meet at its lower
        // end.
        p.drawLine(c + QPointF(0, -side * 0.28), c + QPointF(0, side * 0.24));
        p.drawLine(c + QPointF(-side * 0.2, side * 0.04), c + QPointF(0, side * 0.26));
        p.drawLine(c + QPointF(side * 0.2, side * 0.04), c + QPointF(0, side * 0.26));
    });
}

QImage recordingImage(const QImage& base)
{
    if (base.isNull()) return base;
    QImage image = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal w = image.width() / image.devicePixelRatio();
    const qreal h = image.height() / image.devicePixelRatio();
    const qreal side = std::min(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = std::max<qreal>(3, side * 0.22);
    // Places the dot by its radius and a 2% gap: on a side of 22 the radius is 4.84 and the centre
    // lies at 16.72.
    const QPointF centre(w - r - side * 0.02, h - r - side * 0.02);
    p.setPen(QPen(Qt::white, std::max<qreal>(1, side * 0.06)));
    p.setBrush(QColor(0xe5, 0x25, 0x25));
    p.drawEllipse(centre, r, r);
    return image;
}

namespace {

// `draw` measures the image it gets, since QIcon may return a smaller pixmap than asked for. A
// null base stays null throughout and gives an empty icon.
template <typename Draw>
QIcon drawnOnEverySize(const QIcon& base, Draw draw)
{
    QIcon icon;
    for (int size : traySizes) icon.addPixmap(QPixmap::fromImage(draw(base.pixmap(size).toImage())));
    return icon;
}

} // namespace

QIcon busyIcon(const QIcon& base) { return drawnOnEverySize(base, busyImage); }

QIcon trayIcon(const QIcon& base, const TrayLook& look)
{
    switch (look.badge) {
    case TrayLook::Badge::none: return base;
    case TrayLook::Badge::countdown: return countdownIcon(base, look.number);
    case TrayLook::Badge::scrolling: return drawnOnEverySize(base, scrollingImage);
    case TrayLook::Badge::busy: return busyIcon(base);
    case TrayLook::Badge::recording: return drawnOnEverySize(base, recordingImage);
    }
    // Reached only by a value outside the enumerators; the plain icon is shown then.
    return base;
}

QIcon countdownIcon(const QIcon& base, int remaining)
{
    // Returns the base icon itself, with all its own sizes, instead of rebuilding it from
    // `traySizes`.
    if (remaining <= 0) return base;
    QIcon icon;
    for (int size : traySizes)
        icon.addPixmap(QPixmap::fromImage(countdownImage(base.pixmap(size).toImage(), remaining)));
    return icon;
}

} // namespace glimso
