/*
 * Checks that marks use one of two font families, that empty text or a zero size gives an empty
 * outline, and that doubling a fractional size doubles the glyph's height.
 */
#include "style/mark_font.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(MarkFont, IsHelveticaOrLiberationSans)
{
    const QString family = MarkFont::family();
    EXPECT_TRUE(family == "Helvetica" || family == "Liberation Sans") << family.toStdString();
    EXPECT_TRUE(MarkFont::linePath({}, 12).isEmpty());
    EXPECT_TRUE(MarkFont::linePath("1", 0).isEmpty());
    // Outlines scale with the fractional size.
    const QRectF a = MarkFont::linePath("8", 31.05).boundingRect();
    const QRectF b = MarkFont::linePath("8", 62.1).boundingRect();
    EXPECT_NEAR(b.height(), 2 * a.height(), 0.01);
}
