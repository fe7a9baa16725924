#include "platform/wayland/display_map.h"
#include "platform/wayland/desktop_picture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

// Qt's screen, the output's pixels, and what Glimso makes of them: the display's points,
// where it lies in the compositor's layout, and its true scale.
TEST(DisplayMap, PointsLayoutAndScaleFollowTheOutputsPixels)
{
    const struct {
        const char* what;
        DisplayMap::Screen screen;
        DisplayMap::Mapped mapped;
    } cases[] = {
        {"scale 1", {Rect(0, 0, 1920, 1080), 1, QSize(1920, 1080)},
         {Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1080), 1}},
        {"laid out in points at 2 (sway, KDE)", {Rect(0, 0, 960, 540), 2, QSize(1920, 1080)},
         {Rect(0, 0, 960, 540), Rect(0, 0, 960, 540), 2}},
        {"laid out in pixels at 2 (mutter)", {Rect(0, 0, 1920, 1080), 2, QSize(1920, 1080)},
         {Rect(0, 0, 960, 540), Rect(0, 0, 1920, 1080), 2}},
        {"mutter's second monitor, in pixels", {Rect(1920, 0, 2560, 1440), 2, QSize(2560, 1440)},
         {Rect(1920, 0, 1280, 720), Rect(1920, 0, 2560, 1440), 2}},
        {"1.5, which Qt rounds up to 2", {Rect(0, 0, 1280, 720), 2, QSize(1920, 1080)},
         {Rect(0, 0, 1280, 720), Rect(0, 0, 1280, 720), 1.5}},
        {"1.25", {Rect(0, 0, 1536, 864), 2, QSize(1920, 1080)},
         {Rect(0, 0, 1536, 864), Rect(0, 0, 1536, 864), 1.25}},
        {"no pixels known: Qt's word", {Rect(10, 0, 960, 540), 2, QSize()},
         {Rect(10, 0, 960, 540), Rect(10, 0, 960, 540), 2}},
    };
    for (const auto& c : cases) {
        const DisplayMap::Mapped m = DisplayMap::map(c.screen);
        EXPECT_EQ(m.points, c.mapped.points) << c.what;
        EXPECT_EQ(m.layout, c.mapped.layout) << c.what;
        EXPECT_DOUBLE_EQ(m.scale, c.mapped.scale) << c.what;
    }
}

// A monitor at 2 that mutter lays out in pixels, pictured by the portal in pixels: a region
// in points is cut from where it lies in pixels, at its own size times 2, not magnified.
TEST(DisplayMap, ARegionOnAMonitorLaidOutInPixelsIsCutWhereItIs)
{
    const DisplayMap::Mapped m = DisplayMap::map({Rect(0, 0, 1920, 1080), 2, QSize(1920, 1080)});
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter(&picture).fillRect(300, 300, 200, 150, Qt::red); // points (150,150) 100×75

    const Rect region(150, 150, 100, 75);
    EXPECT_EQ(DisplayMap::toLayout(m, region), Rect(300, 300, 200, 150));
    const ScreenImage cut =
        DesktopPicture::cut(picture, m.layout, DesktopPicture::Placement{region, DisplayMap::toLayout(m, region)}, m.scale);
    ASSERT_TRUE(cut.ok()) << cut.error.toStdString();
    EXPECT_EQ(cut.rect, region);
    EXPECT_EQ(cut.image.size(), QSize(200, 150));
    EXPECT_EQ(QColor(cut.image.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(cut.image.pixel(199, 149)), QColor(Qt::red));

    const ScreenImage whole =
        DesktopPicture::cut(picture, m.layout, DesktopPicture::Placement{m.points, m.layout}, m.scale);
    EXPECT_EQ(whole.image.size(), QSize(1920, 1080)) << "the monitor's own pixels, not 3840×2160";
}
