#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace glimso::MarkShadow {

// Draws the soft shadow that `shape` would cast, before the shape itself is filled.
// `offset` and `blur` are in the painter's user space; blur is the shadow's blur
// radius, a Gaussian of standard deviation blur / 2. Only the shadow is drawn.
void draw(QPainter& painter, const QPainterPath& shape, QPointF offset, double blur, QColor color);

} // namespace glimso::MarkShadow
