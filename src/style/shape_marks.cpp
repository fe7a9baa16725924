// Arrows, boxes, highlighter rectangles and pixelated (blurred) areas.
#include "style/annotation_geometry.h"
#include "style/annotation_marks.h"

#include <QPainterPath>
#include <QPolygonF>

namespace glimso::AnnotationMarks {

namespace {

QPointF toQt(Point p) { return {p.x, p.y}; }

QRectF toQt(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

void drawArrow(MarkCanvas& canvas, const Annotation& mark)
{
    const auto shape = AnnotationGeometry::arrowShape(mark.start, mark.end, mark.size);
    if (!shape) return;
    QPainter& p = canvas.painter();
    const QColor c = colorOf(mark.color);
    // A pen of width 0 would be a one-pixel cosmetic line; a shaft of no width is none.
    if (mark.size > 0) {
        p.setPen(QPen(c, mark.size, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        p.drawLine(toQt(shape->shaftStart), toQt(shape->shaftEnd));
    }
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    head.addPolygon(QPolygonF({toQt(shape->head[0]), toQt(shape->head[1]), toQt(shape->head[2])}));
    head.closeSubpath();
    p.fillPath(head, c);
}

void drawBox(MarkCanvas& canvas, const Annotation& mark)
{
    if (!(mark.size > 0)) return;
    const Rect r = mark.spannedRect();
    const double radius = AnnotationGeometry::boxCornerRadius(mark.size, r.width(), r.height());
    QPainter& p = canvas.painter();
    p.setPen(QPen(colorOf(mark.color), mark.size, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(toQt(r), radius, radius);
}

void drawHighlight(MarkCanvas& canvas, const Annotation& mark)
{
    // A marker pen: always 40 % whatever the colour's own alpha, multiplied so the text
    // under it stays readable.
    QPainter& p = canvas.painter();
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(toQt(mark.spannedRect()), colorOf(mark.color, 0.4));
}

void drawBlur(MarkCanvas& canvas, const Annotation& mark)
{
    canvas.drawPixelated(toQt(mark.spannedRect()));
}

} // namespace glimso::AnnotationMarks
