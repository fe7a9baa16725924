#pragma once

#include "core/image.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <gtest/gtest.h>

namespace glimso::test {

// An opaque image of one colour.
inline QImage solid(int w, int h, QColor color)
{
    QImage image = makeImage(w, h);
    image.fill(color);
    return image;
}

// Vertical stripes `period` pixels wide, alternating two colours: detail a blur removes.
inline QImage stripes(int w, int h, int period, QColor a = Qt::black, QColor b = Qt::white)
{
    QImage image = makeImage(w, h);
    QPainter p(&image);
    for (int x = 0; x < w; x += period) p.fillRect(x, 0, period, h, (x / period) % 2 ? b : a);
    return image;
}

// Whether the pixel at (x, y) is the colour, every channel (premultiplied, 0...255)
// within `tolerance`.
inline testing::AssertionResult pixelNear(const QImage& image, int x, int y, QColor expected, int tolerance = 3)
{
    const QRgb got = image.pixel(x, y);
    const QRgb want = qPremultiply(expected.rgba());
    const int diffs[] = {qRed(got) - qRed(want), qGreen(got) - qGreen(want), qBlue(got) - qBlue(want),
                         qAlpha(got) - qAlpha(want)};
    for (int d : diffs)
        if (std::abs(d) > tolerance)
            return testing::AssertionFailure()
                << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << want;
    return testing::AssertionSuccess();
}

} // namespace glimso::test
