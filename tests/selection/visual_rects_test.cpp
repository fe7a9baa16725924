#include "selection/visual_rects.h"

#include "core/image.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <sstream>

using glimso::Rect;
using glimso::Size;

namespace {

// The panels of the synthetic screen, in points (the screen is 1000 × 700 points).
const Rect kFilled(100, 100, 300, 200);      // filled, no border, with "text" inside
const Rect kOutlined(500, 80, 350, 250);     // white with a one-point dark border
const Rect kField(530, 120, 200, 40);        // an outlined field inside kOutlined
const Rect kRounded(100, 400, 300, 200);     // filled, corner radius 12
const Rect kDarkCard(500, 400, 160, 120);    // dark card on the light background
const Rect kTinyFilled(700, 450, 20, 20);    // below 0.04 × 700 = 28 points
const Rect kTinyOutlined(750, 450, 25, 25);
const Rect kLine(500, 620, 400, 2);          // a thin line

QRectF q(const Rect& r, double s) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

// The synthetic screen at `scale` pixels per point.
QImage screen(double scale)
{
    QImage image = glimso::makeImage(int(1000 * scale), int(700 * scale));
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.fillRect(q(kFilled, scale), QColor(196, 208, 228));
    // Text-like marks inside the filled panel, well away from its border.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 20; ++col)
            if ((row * 7 + col * 3) % 5 != 0)
                p.fillRect(q(Rect(120 + col * 12, 130 + row * 24, 8, 10), scale), QColor(40, 40, 40));

    p.fillRect(q(kOutlined, scale), Qt::white);
    p.setPen(QPen(QColor(110, 110, 110), scale));
    p.setBrush(Qt::NoBrush);
    p.drawRect(q(kOutlined, scale).adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));
    p.drawRect(q(kField, scale).adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));

    QPainterPath rounded;
    rounded.addRoundedRect(q(kRounded, scale), 12 * scale, 12 * scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(rounded, QColor(178, 180, 192));
    p.setRenderHint(QPainter::Antialiasing, false);

    p.fillRect(q(kDarkCard, scale), QColor(50, 56, 70));
    p.fillRect(q(kTinyFilled, scale), QColor(60, 60, 60));
    p.setPen(QPen(QColor(80, 80, 80), scale));
    p.drawRect(q(kTinyOutlined, scale).adjusted(scale / 2, scale / 2, -scale / 2, -scale / 2));
    p.fillRect(q(kLine, scale), QColor(70, 70, 70));
    return image;
}

bool near(const Rect& a, const Rect& b, double tolerance)
{
    return std::abs(a.minX() - b.minX()) <= tolerance && std::abs(a.minY() - b.minY()) <= tolerance
        && std::abs(a.maxX() - b.maxX()) <= tolerance && std::abs(a.maxY() - b.maxY()) <= tolerance;
}

bool found(const std::vector<Rect>& rects, const Rect& r, double tolerance)
{
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& x) { return near(x, r, tolerance); });
}

std::string describe(const std::vector<Rect>& rects)
{
    std::ostringstream s;
    for (const Rect& r : rects) s << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ") ";
    return s.str();
}

void expectPanels(const std::vector<Rect>& rects)
{
    for (const Rect& panel : {kFilled, kOutlined, kField, kRounded, kDarkCard})
        EXPECT_TRUE(found(rects, panel, 2))
            << "panel (" << panel.x() << ", " << panel.y() << ") missing; got " << describe(rects);
    // Nothing near the small boxes or the line, and nothing smaller than 0.04 of the shorter
    // side (28 points) or thinner than 0.05 of its length.
    for (const Rect& small : {kTinyFilled, kTinyOutlined, kLine})
        EXPECT_FALSE(found(rects, small, 6))
            << "(" << small.x() << ", " << small.y() << ") found; got " << describe(rects);
    for (const Rect& r : rects) {
        EXPECT_GE(r.width(), 27) << describe(rects);
        EXPECT_GE(r.height(), 27) << describe(rects);
        EXPECT_GE(std::min(r.width(), r.height()) / std::max(r.width(), r.height()), 0.04);
        EXPECT_EQ(r, r.integral());
    }
    // No two results are near-duplicates.
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(near(rects[i], rects[j], 1)) << describe(rects);
}

} // namespace

TEST(VisualRects, FindsThePanelsAtOnePixelPerPoint)
{
    expectPanels(glimso::detectVisualRects(screen(1), Size{1000, 700}));
}

TEST(VisualRects, FindsThePanelsAtTwoPixelsPerPoint)
{
    // The image is twice the point size: the results are still in points.
    expectPanels(glimso::detectVisualRects(screen(2), Size{1000, 700}));
}

TEST(VisualRects, ScalesEachAxisByItsOwnFactor)
{
    // The 1000 × 700 image of a display 500 points wide and 1400 points high.
    const auto rects = glimso::detectVisualRects(screen(1), Size{500, 1400});
    for (const Rect& panel : {kFilled, kOutlined, kRounded, kDarkCard}) {
        const Rect scaled(panel.x() / 2, panel.y() * 2, panel.width() / 2, panel.height() * 2);
        EXPECT_TRUE(found(rects, scaled, 3)) << describe(rects);
    }
}

TEST(VisualRects, BoxOnAHiDpiDisplayInTopLeftPoints)
{
    // A box over (0.25, 0.5, 0.5, 0.25) of the image, counted from the
    // bottom left, on a 1440 × 900-point display is (360, 225, 720, 225) in top-left points.
    // Here the display's image has 2 pixels per point.
    QImage image = glimso::makeImage(2880, 1800);
    image.fill(QColor(245, 245, 245));
    {
        QPainter p(&image);
        p.fillRect(720, 450, 1440, 450, QColor(90, 100, 120));
    }
    const auto rects = glimso::detectVisualRects(image, Size{1440, 900});
    EXPECT_TRUE(found(rects, Rect(360, 225, 720, 225), 1)) << describe(rects);
}

TEST(VisualRects, ResultsAreDisplayLocalAndInsideTheDisplay)
{
    for (const Rect& r : glimso::detectVisualRects(screen(1), Size{1000, 700})) {
        EXPECT_GE(r.minX(), 0);
        EXPECT_GE(r.minY(), 0);
        EXPECT_LE(r.maxX(), 1000);
        EXPECT_LE(r.maxY(), 700);
    }
}

TEST(VisualRects, OtherImageFormatsGiveTheSameResult)
{
    const QImage image = screen(1);
    const auto expected = glimso::detectVisualRects(image, Size{1000, 700});
    EXPECT_EQ(glimso::detectVisualRects(image.convertToFormat(QImage::Format_RGB32), Size{1000, 700}),
              expected);
    EXPECT_EQ(glimso::detectVisualRects(image.convertToFormat(QImage::Format_RGB888), Size{1000, 700}),
              expected);
    // A grey image (rows padded) works directly.
    expectPanels(glimso::detectVisualRects(image.convertToFormat(QImage::Format_Grayscale8),
                                           Size{1000, 700}));
}

TEST(VisualRects, PlainImagesHaveNoRectangles)
{
    QImage plain = glimso::makeImage(800, 600);
    plain.fill(QColor(30, 120, 200));
    EXPECT_TRUE(glimso::detectVisualRects(plain, Size{800, 600}).empty());
    // A transparent image.
    EXPECT_TRUE(glimso::detectVisualRects(glimso::makeImage(640, 480), Size{640, 480}).empty());
}

TEST(VisualRects, OddInputGivesAnEmptyListAndNeverCrashes)
{
    EXPECT_TRUE(glimso::detectVisualRects(QImage(), Size{100, 100}).empty());
    const QImage image = screen(1);
    EXPECT_TRUE(glimso::detectVisualRects(image, Size{0, 700}).empty());
    EXPECT_TRUE(glimso::detectVisualRects(image, Size{1000, -1}).empty());
    EXPECT_TRUE(glimso::detectVisualRects(image, Size{NAN, 700}).empty());
    EXPECT_TRUE(glimso::detectVisualRects(image, Size{INFINITY, 700}).empty());

    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 3}, {1, 5000}, {5000, 1}, {7, 3}, {541, 2},
                            {2000, 3}, {3, 1100}, {1081, 1081}};
    for (const auto& s : sizes) {
        QImage odd = glimso::makeImage(s[0], s[1]);
        odd.fill(Qt::white);
        if (s[0] > 2 && s[1] > 2) {
            QPainter p(&odd);
            p.fillRect(1, 1, s[0] - 2, s[1] - 2, Qt::black);
        }
        const auto rects = glimso::detectVisualRects(odd, Size{double(s[0]), double(s[1])});
        for (const Rect& r : rects) EXPECT_FALSE(r.isEmpty());
    }
    // Other pixel formats, including ones without colour.
    EXPECT_NO_THROW(glimso::detectVisualRects(image.convertToFormat(QImage::Format_Mono), Size{1000, 700}));
    EXPECT_NO_THROW(glimso::detectVisualRects(image.convertToFormat(QImage::Format_Indexed8), Size{1000, 700}));
    EXPECT_NO_THROW(glimso::detectVisualRects(image.convertToFormat(QImage::Format_RGBA64), Size{1000, 700}));
}

TEST(VisualRects, LargeImage)
{
    // A 6144 × 3456 screen (a 6K display) still works and finds the panels.
    QImage big = glimso::makeImage(6144, 3456);
    ASSERT_FALSE(big.isNull());
    big.fill(QColor(240, 240, 240));
    {
        QPainter p(&big);
        p.fillRect(600, 600, 1800, 1200, QColor(60, 70, 90));
    }
    const auto rects = glimso::detectVisualRects(big, Size{3072, 1728});
    EXPECT_TRUE(found(rects, Rect(300, 300, 900, 600), 3)) << describe(rects);
}
