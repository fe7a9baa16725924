#pragma once

#include "style/annotation.h"

#include <QImage>
#include <QPainter>

namespace glimso {

// What marks are drawn onto: the painter, the unmarked base image (magnifiers enlarge
// it) and its pixelated copy (blur marks show it). Without a ready copy, one copy is
// shared by all blur marks of the drawing and worked out only where they show it.
class MarkCanvas {
public:
    // `pixelated` may be a ready copy of the whole base (the editor keeps one) or null.
    // The base is taken in Glimso's image format.
    MarkCanvas(QPainter& painter, const QImage& base, const QImage& pixelated = {});

    QPainter& painter() { return painter_; }
    const QImage& base() const { return base_; }
    // Shows the pixelated copy inside `area` (base pixels), clipped to it. Nothing when
    // the copy cannot be made (the next call tries again).
    void drawPixelated(const QRectF& area);

private:
    QPainter& painter_;
    QImage base_;
    QImage ready_;
    // Allocated once, uninitialised; only the cells that were filled are ever drawn.
    QImage partial_;
};

// One drawing function per kind, all with the same signature. Each draws one mark in
// image pixels (top-left origin) and may change the painter's state freely: the caller
// saves and restores it around every mark.
namespace AnnotationMarks {

using DrawMark = void (*)(MarkCanvas& canvas, const Annotation& mark);

void drawArrow(MarkCanvas& canvas, const Annotation& mark);
void drawBox(MarkCanvas& canvas, const Annotation& mark);
void drawText(MarkCanvas& canvas, const Annotation& mark);
void drawHighlight(MarkCanvas& canvas, const Annotation& mark);
void drawBlur(MarkCanvas& canvas, const Annotation& mark);
void drawBadge(MarkCanvas& canvas, const Annotation& mark);
void drawMagnifier(MarkCanvas& canvas, const Annotation& mark);

DrawMark drawerFor(AnnotationKind kind);

// The mark's colour as a QColor (sRGB, components clamped to 0...1).
QColor colorOf(const RGBA& color, double alphaOverride = -1);

} // namespace AnnotationMarks

} // namespace glimso
