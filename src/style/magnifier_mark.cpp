// The magnifier: a ring around a spot of the picture, and a bubble showing the spot
// enlarged twice.
#include "style/annotation_geometry.h"
#include "style/annotation_marks.h"
#include "style/mark_shadow.h"

#include <QPainterPath>

namespace glimso::AnnotationMarks {

void drawMagnifier(MarkCanvas& canvas, const Annotation& mark)
{
    const auto m = AnnotationGeometry::magnifierMetrics(mark.size);
    QPainter& p = canvas.painter();
    const QColor c = colorOf(mark.color);
    const QPointF spot(mark.start.x, mark.start.y);
    const QPointF bubble(mark.end.x, mark.end.y);

    p.setPen(QPen(c, m.spotLineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(spot, m.spotRadius, m.spotRadius);
    if (const auto link = AnnotationGeometry::magnifierConnector(mark.start, mark.end, m.radius))
        p.drawLine(QPointF(link->from.x, link->from.y), QPointF(link->to.x, link->to.y));

    QPainterPath disc;
    disc.addEllipse(bubble, m.radius, m.radius);
    MarkShadow::draw(p, disc, QPointF(0, m.shadowOffset), m.shadowBlur, QColor::fromRgbF(0, 0, 0, 0.4f));
    p.fillPath(disc, Qt::white);

    // The enlarged picture: the base's point `spot` lands on the bubble centre. Only the
    // part of the base under the bubble is drawn; beyond the base the white shows.
    const QImage& base = canvas.base();
    const QRectF square(bubble.x() - m.radius, bubble.y() - m.radius, 2 * m.radius, 2 * m.radius);
    const QPointF origin = bubble - 2 * spot;
    const QRectF source = QRectF((square.topLeft() - origin) / 2, square.size() / 2)
                              .intersected(QRectF(base.rect()));
    if (!source.isEmpty()) {
        p.save();
        p.setClipPath(disc, Qt::IntersectClip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(origin + 2 * source.topLeft(), 2 * source.size()), base, source);
        p.restore();
    }

    const double ringRadius = m.radius - m.ringWidth / 2;
    p.setPen(QPen(c, m.ringWidth));
    p.drawEllipse(bubble, ringRadius, ringRadius);
}

} // namespace glimso::AnnotationMarks
