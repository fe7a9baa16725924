#include "platform/wayland/desktop_picture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A 1× display at the left and a 2× display at its right, pictured at 2× throughout (as
// the portal pictures a desktop of mixed scales), each painted its own colour.
struct MixedDesktop {
    std::vector<DisplayInfo> displays{{1, Rect(0, 0, 400, 300), 1, "A", true},
                                      {2, Rect(400, 0, 200, 150), 2, "B", false}};
    QImage picture{1200, 600, QImage::Format_RGB32};

    MixedDesktop()
    {
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.fillRect(0, 0, 800, 600, Qt::red);
        p.fillRect(800, 0, 400, 300, Qt::blue);
        p.fillRect(100, 100, 2, 2, Qt::green); // the point (50, 50) of display A
    }
};

} // namespace

TEST(DesktopPicture, LayoutAndScaleFollowTheDisplays)
{
    const MixedDesktop d;
    EXPECT_EQ(DesktopPicture::layout(d.displays), Rect(0, 0, 600, 300));
    EXPECT_TRUE(DesktopPicture::layout({}).isNull());
    const struct {
        Rect region;
        double scale;
    } cases[] = {
        {Rect(10, 10, 50, 50), 1},     // inside A
        {Rect(450, 10, 20, 20), 2},    // inside B
        {Rect(380, 0, 60, 20), 2},     // centre on B
        {Rect(300, 100, 200, 190), 1}, // centre in neither display: the larger overlap (A)
        {Rect(900, 900, 10, 10), 1},   // nowhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopPicture::scaleFor(d.displays, c.region), c.scale) << c.region.x();
}

// Each display's cut has its own pixel size, truncate(points × scale), and its own
// content, whatever the picture's density.
TEST(DesktopPicture, CutsEachDisplayAtItsOwnDensity)
{
    const MixedDesktop d;
    const Rect layout = DesktopPicture::layout(d.displays);
    const ScreenImage a = DesktopPicture::cut(d.picture, layout, d.displays[0].rect, 1);
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    EXPECT_EQ(a.image.size(), QSize(400, 300));
    EXPECT_EQ(a.rect, d.displays[0].rect);
    EXPECT_EQ(QColor(a.image.pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(a.image.pixel(50, 50)).green(), 255) << "scaled down, the mark stays in place";

    const ScreenImage b = DesktopPicture::cut(d.picture, layout, d.displays[1].rect, 2);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.image.size(), QSize(400, 300));
    EXPECT_EQ(QColor(b.image.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(b.image.pixel(399, 299)), QColor(Qt::blue));
}

TEST(DesktopPicture, RegionsAreClippedToTheDesktopAndMissesFail)
{
    const MixedDesktop d;
    const Rect layout = DesktopPicture::layout(d.displays);
    const ScreenImage edge = DesktopPicture::cut(d.picture, layout, Rect(-20, -20, 60, 40), 1);
    ASSERT_TRUE(edge.ok());
    EXPECT_EQ(edge.rect, Rect(0, 0, 40, 20));
    EXPECT_EQ(edge.image.size(), QSize(40, 20));

    EXPECT_FALSE(DesktopPicture::cut(d.picture, layout, Rect(700, 0, 10, 10), 1).ok());
    EXPECT_FALSE(DesktopPicture::cut(QImage(), layout, Rect(0, 0, 10, 10), 1).ok());
}
