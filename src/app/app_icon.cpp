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
    const qreal pen = std::max<qreal>(1.5, s / 11);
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
    const qreal w = image.width() / image.devicePixelRatio();
    const qreal h = image.height() / image.devicePixelRatio();
    const qreal side = std::min(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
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
        font.setPixelSize(std::max(6, int(side * (digits.size() > 1 ? 0.62 : 0.82))));
        p.setFont(font);
        p.drawText(badge, Qt::AlignCenter, digits);
    });
}

QImage busyImage(const QImage& base)
{
    if (base.isNull()) return base;
    return badgeImage(base, [](QPainter& p, const QRectF& badge, qreal side) {
        p.setPen(Qt::NoPen);
        const qreal r = side * 0.09;
        for (int i = -1; i <= 1; ++i) p.drawEllipse(badge.center() + QPointF(i * side * 0.27, 0), r, r);
    });
}

QIcon busyIcon(const QIcon& base)
{
    QIcon icon;
    for (int size : traySizes) icon.addPixmap(QPixmap::fromImage(busyImage(base.pixmap(size).toImage())));
    return icon;
}

QIcon countdownIcon(const QIcon& base, int remaining)
{
    if (remaining <= 0) return base;
    QIcon icon;
    for (int size : traySizes)
        icon.addPixmap(QPixmap::fromImage(countdownImage(base.pixmap(size).toImage(), remaining)));
    return icon;
}

} // namespace glimso
