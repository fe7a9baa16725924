/*
 * Holds what the mark drawers share: pixelated painting of the base picture, colour conversion and
 * the choice of drawer for a kind. Pixelated areas come from a finished image if one was given,
 * otherwise from cells worked out on demand into a buffer that later calls reuse.
 */
#include "style/annotation_geometry.h"
#include "style/annotation_marks.h"
#include "style/pixelation.h"

#include "core/image.h"

#include <algorithm>
#include <cmath>

namespace glimso {

MarkCanvas::MarkCanvas(QPainter& painter, const QImage& base, const QImage& pixelated)
    : painter_(painter), base_(toImageFormat(base)), ready_(pixelated)
{
}

void MarkCanvas::drawPixelated(const QRectF& area)
{
    const QRectF shown = area.intersected(QRectF(base_.rect()));
    if (shown.isEmpty()) return;
    painter_.save();
    painter_.setClipRect(shown, Qt::IntersectClip);
    if (!ready_.isNull()) {
        painter_.drawImage(QPointF(0, 0), ready_);
    } else {
        const int cell = Pixelation::cellSize(AnnotationGeometry::pixelateBlock(base_.width()), base_.size());
        // Rounded outwards, so a span from 10.4 to 20.6 needs pixels 10 to 20; the clip trims the
        // surplus.
        const QRect needed = shown.toAlignedRect();
        // The new buffer is uninitialised, so only areas fillCells() has just written may be
        // painted from it.
        if (cell > 0 && partial_.isNull()) partial_ = QImage(base_.size(), kImageFormat);
        if (cell > 0 && !partial_.isNull()) {
            if (Pixelation::fillCells(base_, partial_, cell, needed))
                painter_.drawImage(needed.topLeft(), partial_, needed);
            else
                partial_ = QImage();
        }
    }
    painter_.restore();
}

namespace AnnotationMarks {

QColor colorOf(const RGBA& c, double alphaOverride)
{
    // NaN and infinities become 0, other values are clamped to 0..1.
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return QColor::fromRgbF(float(unit(c.r)), float(unit(c.g)), float(unit(c.b)),
                            float(unit(alphaOverride >= 0 ? alphaOverride : c.a)));
}

DrawMark drawerFor(AnnotationKind kind)
{
    switch (kind) {
    case AnnotationKind::arrow: return drawArrow;
    case AnnotationKind::box: return drawBox;
    case AnnotationKind::text: return drawText;
    case AnnotationKind::highlight: return drawHighlight;
    case AnnotationKind::blur: return drawBlur;
    case AnnotationKind::badge: return drawBadge;
    case AnnotationKind::magnifier: return drawMagnifier;
    }
    // Reached only by a value outside the listed kinds.
    return nullptr;
}

} // namespace AnnotationMarks

} // namespace glimso
