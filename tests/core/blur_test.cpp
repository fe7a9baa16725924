/*
 * Compares both blurs with the exact Gaussian answer, computed from the error function, instead of
 * with stored images. A hard-edged square is blurred and sampled pixels must come within 8 of 255
 * levels, so an approximate kernel may pass. The other tests cover repeated borders and degenerate
 * input.
 */
#include "core/blur.h"
#include "core/image.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
// A white square on black, opaque.
QImage squareImage(int size, int square)
{
    QImage image = makeImage(size, size);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect((size - square) / 2, (size - square) / 2, square, square, Qt::white);
    return image;
}

// Reference: the exact value of a Gaussian-blurred unit step at distance d from the edge.
double stepResponse(double d, double sigma) { return 0.5 * std::erfc(-d / (sigma * std::sqrt(2.0))); }
}

TEST(Blur, ApproximatesAGaussianAcrossAnEdge)
{
    const double sigma = 8;
    const QImage blurred = Blur::gaussian(squareImage(200, 100), sigma);
    ASSERT_EQ(blurred.size(), QSize(200, 200));
    ASSERT_EQ(blurred.format(), kImageFormat);
    // Along the middle row the left edge of the square sits at x = 50.
    for (int x : {30, 40, 46, 50, 54, 60, 70}) {
        // Pixel x has its centre at x + 0.5. At x = 50 that is half a pixel inside the edge, so
        // about 0.525 * 255 = 134 is expected. Row 100 is over six sigmas from the top and bottom
        // edges, so they do not count.
        const double expected = 255 * stepResponse(x + 0.5 - 50, sigma);
        EXPECT_NEAR(qRed(blurred.pixel(x, 100)), expected, 8) << "x=" << x;
    }
    EXPECT_EQ(qAlpha(blurred.pixel(0, 0)), 255);
}

TEST(Blur, RepeatsEdgePixelsSoBordersDoNotDarken)
{
    QImage white = makeImage(64, 64);
    white.fill(Qt::white);
    const QImage blurred = Blur::gaussian(white, 10);
    for (QPoint p : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(32, 32)})
        EXPECT_EQ(blurred.pixel(p), qRgba(255, 255, 255, 255));
}

TEST(Blur, AlphaSpreadsIntoTransparencyAndMatchesTheFullSizeBlur)
{
    QImage layer = makeImage(300, 300);
    // The temporary painter ends with this statement, before the layer is read.
    QPainter(&layer).fillRect(100, 100, 100, 100, Qt::red);
    for (double sigma : {3.0, 10.0, 20.0}) {
        const QImage alpha = Blur::gaussianAlpha(layer, sigma);
        ASSERT_EQ(alpha.format(), QImage::Format_Alpha8);
        ASSERT_EQ(alpha.size(), layer.size());
        for (int x : {60, 90, 100, 110, 150}) {
            // The separable product of two step responses at the square's corner region.
            const double dx = std::min(x + 0.5 - 100, 200 - (x + 0.5));
            // Only the nearer edge on each axis is modelled. At sigma 20 and x = 150 this gives
            // about 252 where both edges would give 249, which the tolerance absorbs.
            const double expected = 255 * stepResponse(dx, sigma) * stepResponse(50, sigma);
            EXPECT_NEAR(alpha.pixelColor(x, 150).alpha(), expected, 8)
                << "sigma=" << sigma << " x=" << x;
        }
        EXPECT_EQ(alpha.pixelColor(0, 0).alpha(), 0);
    }
}

TEST(Blur, DegenerateInputs)
{
    EXPECT_TRUE(Blur::gaussian(QImage(), 4).isNull());
    // NaN compares false with any number, so a plain range check on sigma could let it through.
    EXPECT_TRUE(Blur::gaussian(makeImage(4, 4), NAN).isNull());
    EXPECT_TRUE(Blur::gaussianAlpha(QImage(), 4).isNull());
    const QImage tiny = squareImage(3, 1);
    EXPECT_EQ(Blur::gaussian(tiny, 0), tiny);
    EXPECT_EQ(Blur::gaussian(tiny, 50).size(), QSize(3, 3));
    EXPECT_EQ(Blur::gaussianAlpha(tiny, 50).size(), QSize(3, 3));
}
