#include "app/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace glimso {

namespace {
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
    const QColor ink(0x3d, 0x8b, 0xfd);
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
    for (int size : {16, 22, 24, 32, 48, 64, 128}) icon.addPixmap(drawMark(size));
    return icon;
}

} // namespace glimso
