#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

// The bold face of text marks and badge numbers. Helvetica Bold where it is really
// installed; otherwise Liberation Sans Bold by name, because the "Helvetica" alias
// resolves to whatever look-alike a machine has and marks would differ between them.
namespace glimso::MarkFont {

// The family in use (resolved once per process).
QString family();

// The glyph outlines of one line of text at a fractional pixel size, with the start
// of the baseline at (0, 0). Empty for an empty text or a size that is not positive.
QPainterPath linePath(const QString& text, double pixelSize);

} // namespace glimso::MarkFont
