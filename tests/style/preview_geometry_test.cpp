// The floating preview's size, its place on the screen under the pointer, and how a press,
// moves and a release read.
#include "style/preview_geometry.h"

#include <gtest/gtest.h>

using namespace glimso;
using namespace glimso::PreviewGeometry;

TEST(PreviewGeometry, TheLongerSideIs220AndTheOtherNeverUnder40)
{
    struct Row {
        QSize pixels;
        QSizeF panel;
    };
    const Row rows[] = {
        {{1600, 900}, {220, 123.75}},
        {{100, 2000}, {40, 220}},
        {{500, 500}, {220, 220}},
        {{900, 1600}, {123.75, 220}},
        {{5000, 100}, {220, 40}},
        {{300, 1}, {220, 40}},  // one row high: landscape
        {{300, 0}, {220, 40}},  // no height
        {{0, 0}, {40, 220}},    // nothing at all still gets a sane size
    };
    for (const Row& row : rows) EXPECT_EQ(panelSize(row.pixels), row.panel) << row.pixels.width() << "x" << row.pixels.height();
}

TEST(PreviewGeometry, SitsTwentyInFromTheBottomRightOfTheScreenUnderThePointer)
{
    // Two screens side by side; the left one is primary and has a panel at its bottom.
    const QList<Screen> screens = {
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)},
    };
    struct Row {
        QPoint pointer;
        QPointF origin; // of a 220 × 123.75 thumbnail
    };
    const Row rows[] = {
        {{100, 100}, {1920 - 220 - 20, 1040 - 123.75 - 20}},
        {{2000, 500}, {3200 - 220 - 20, 1024 - 123.75 - 20}},
        {{1920, 0}, {3200 - 220 - 20, 1024 - 123.75 - 20}},   // the second screen's first pixel
        {{5000, 5000}, {1920 - 220 - 20, 1040 - 123.75 - 20}}, // off every screen: the primary
    };
    for (const Row& row : rows) {
        const auto area = availableAreaAt(row.pointer, screens, 0);
        ASSERT_TRUE(area);
        EXPECT_EQ(panelOrigin(*area, QSizeF(220, 123.75)), row.origin) << row.pointer.x() << "," << row.pointer.y();
    }
    EXPECT_FALSE(availableAreaAt({0, 0}, {}, 0)); // no screen: no preview
}

TEST(PreviewGeometry, APressThatMovesAtMostThreePointsIsAClickFartherADrag)
{
    struct Row {
        QPointF moveTo;
        QPointF releaseAt;
        bool drags;
        Gesture::Release release;
    };
    const QPointF down(100, 60);
    const Row rows[] = {
        {{100, 60}, {100, 60}, false, Gesture::Release::click},
        {{103, 60}, {103, 60}, false, Gesture::Release::click},  // exactly 3: still a click
        {{102, 62}, {102, 62}, false, Gesture::Release::click},  // under 3 diagonally
        {{103, 63}, {103, 63}, true, Gesture::Release::none},    // over 3 diagonally: a drag
        {{100, 40}, {100, 40}, true, Gesture::Release::none},
    };
    for (const Row& row : rows) {
        Gesture g;
        g.press(down);
        EXPECT_EQ(g.move(row.moveTo), row.drags);
        if (row.drags) EXPECT_FALSE(g.move(row.moveTo + QPointF(20, 0))); // a drag starts once
        EXPECT_EQ(g.release(row.releaseAt, true), row.release);
    }
    Gesture g;
    g.press({10, 10});
    EXPECT_EQ(g.release({12, 12}, true), Gesture::Release::close);  // on the close button
    g.press({10, 10});
    EXPECT_EQ(g.release({12, 12}, false), Gesture::Release::click); // not shown: a click
    EXPECT_EQ(g.release({50, 50}, true), Gesture::Release::none);   // no press before
}
