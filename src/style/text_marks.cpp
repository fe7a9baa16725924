// Text marks and numbered step badges; both are glyph outlines of the mark font.
#include "style/annotation_geometry.h"
#include "style/annotation_marks.h"
#include "style/mark_font.h"
#include "style/mark_shadow.h"

#include <QStringList>

namespace glimso::AnnotationMarks {

void drawText(MarkCanvas& canvas, const Annotation& mark)
{
    const double fontSize = AnnotationGeometry::textFontSize(mark.size);
    if (mark.text.isEmpty() || !(fontSize > 0)) return;
    QPainter& p = canvas.painter();
    // A white halo first, then the coloured glyphs over it: readable on any background.
    const QPen halo(QColor::fromRgbF(1, 1, 1, 0.9f), AnnotationGeometry::textHaloWidth(fontSize),
                    Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor fill = colorOf(mark.color);
    const QStringList lines = mark.text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const double baseline = AnnotationGeometry::textBaselineY(mark.start.y, i + 1, fontSize);
        const QPainterPath glyphs = MarkFont::linePath(lines[i], fontSize).translated(mark.start.x, baseline);
        if (glyphs.isEmpty()) continue;
        p.strokePath(glyphs, halo);
        p.fillPath(glyphs, fill);
    }
}

void drawBadge(MarkCanvas& canvas, const Annotation& mark)
{
    const auto m = AnnotationGeometry::badgeMetrics(mark.size, mark.text.size());
    if (!(m.radius > 0)) return;
    QPainter& p = canvas.painter();
    const QPointF centre(mark.start.x, mark.start.y);

    QPainterPath disc;
    disc.addEllipse(centre, m.radius, m.radius);
    MarkShadow::draw(p, disc, QPointF(0, m.shadowOffset), m.shadowBlur, QColor::fromRgbF(0, 0, 0, 0.35f));
    p.fillPath(disc, colorOf(mark.color));

    const double ringRadius = m.radius - m.ringInset;
    p.setPen(QPen(Qt::white, m.ringWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, ringRadius, ringRadius);

    // Centred on the glyphs' own outline, so digits sit in the middle whatever the
    // font's ascent and descent.
    const QPainterPath number = MarkFont::linePath(mark.text, m.fontSize);
    if (number.isEmpty()) return;
    p.fillPath(number.translated(centre - number.boundingRect().center()), Qt::white);
}

} // namespace glimso::AnnotationMarks
