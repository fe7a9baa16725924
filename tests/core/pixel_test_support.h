#pragma once

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace glimso::test {

// Checks one pixel against a colour, channel by channel, within `tolerance`.
inline void expectColourNear(const QImage& image, int x, int y, QColor expected, int tolerance = 2)
{
    const QColor c = image.pixelColor(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    EXPECT_NEAR(c.red(), expected.red(), tolerance);
    EXPECT_NEAR(c.green(), expected.green(), tolerance);
    EXPECT_NEAR(c.blue(), expected.blue(), tolerance);
    EXPECT_NEAR(c.alpha(), expected.alpha(), tolerance);
}

} // namespace glimso::test
