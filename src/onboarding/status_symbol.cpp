/*
 * Draws the status symbols in code, so they stay sharp at any size and take the colour they are
 * given. toneColor turns a tone into a colour, and statusSymbol draws the circle and, for the
 * filled ones, calls a helper for the white mark. Marks are placed in fractions of the circle, so
 * they scale with it.
 */
#include "onboarding/status_symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>

namespace glimso {

QColor toneColor(StatusTone tone, const QPalette& palette)
{
    switch (tone) {
    case StatusTone::green: return QColor(0x2e, 0xa0, 0x43);
    case StatusTone::orange: return QColor(0xf0, 0x8c, 0x00);
    case StatusTone::secondary: break;
    }
    // Taken from the palette passed in, so a caller must ask again after a theme change.
    return palette.color(QPalette::PlaceholderText);
}

namespace {

void drawTick(QPainter& p, const QRectF& r, qreal width)
{
    QPainterPath tick;
    // The three points are the left end, the low corner and the right end: in a circle 20 wide the
    // tick starts 5.6 from the left and 10.4 from the top.
    tick.moveTo(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.68);
    tick.lineTo(r.left() + r.width() * 0.73, r.top() + r.height() * 0.36);
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void drawTurningArrow(QPainter& p, const QRectF& r, qreal width)
{
    const QRectF ring = r.adjusted(r.width() * 0.27, r.height() * 0.27, -r.width() * 0.27, -r.height() * 0.27);
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt's angles run anticlockwise from three o'clock, in sixteenths of a degree.
    p.drawArc(ring, 60 * 16, 290 * 16);
    const qreal radius = ring.width() / 2;
    // The point at 60 degrees, where the arc starts and the head sits. The sine is subtracted
    // because y grows downwards: a radius of 5 gives 2.5 right of the centre and 4.3 above it.
    const QPointF end(ring.center().x() + radius * std::cos(M_PI / 3), ring.center().y() - radius * std::sin(M_PI / 3));
    QPolygonF head{end + QPointF(-width * 1.6, -width * 1.2), end + QPointF(width * 1.2, -width * 0.2),
                   end + QPointF(-width * 0.4, width * 1.6)};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(head);
}

} // namespace

QPixmap statusSymbol(PermissionStatus status, const QColor& color, int size, qreal devicePixelRatio)
{
    // Allocated in device pixels but drawn in logical ones: size 22 at ratio 2 gives 44 pixels,
    // and the ratio set below lets the drawing code keep counting to 22.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined contents, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A twelfth of the size, but at least 1.5: size 22 gives about 1.8, while 16 would give 1.3
    // and gets 1.5.
    const qreal line = std::max(1.5, size / 12.0);
    // Half a line of inset keeps the outline of the rings inside the pixmap.
    const QRectF circle = QRectF(0, 0, size, size).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    switch (status) {
    case PermissionStatus::granted:
    case PermissionStatus::needsRestart:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(circle);
        if (status == PermissionStatus::granted)
            drawTick(p, circle, line * 1.2);
        else
            drawTurningArrow(p, circle, line);
        break;
    case PermissionStatus::missing: {
        QPen dashed(color, line);
        // Dashes are measured in line widths: at size 22 about 3.7 on and 4.0 off, and the pen's
        // square ends take one more width from each gap.
        dashed.setDashPattern({2.0, 2.2}); // gaps wide enough to read at 22 pixels
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        break;
    }
    case PermissionStatus::unavailable:
        p.setPen(QPen(color, line));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        // The bar covers the middle 60 percent of the width, so it does not touch the ring.
        p.drawLine(QPointF(circle.left() + circle.width() * 0.2, circle.center().y()),
                   QPointF(circle.right() - circle.width() * 0.2, circle.center().y()));
        break;
    }
    return pixmap;
}

} // namespace glimso
