#include "style/spotlight.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;

TEST(Highlight, ArrowPointsAtTheCornerFacingTheImageCentre)
{
    const struct { Rect focus; Point tip, tail; } cases[] = {
        // Upper left: from below right.
        {Rect(100, 100, 200, 50), {304, 154}, {394, 217}},
        // Lower right: from above left.
        {Rect(700, 600, 200, 100), {696, 596}, {606, 533}},
        // Upper right: from below left.
        {Rect(800, 50, 100, 50), {796, 104}, {706, 167}},
        // Lower left: from above right.
        {Rect(20, 780, 10, 10), {34, 776}, {124, 713}},
    };
    for (const auto& c : cases) {
        const auto a = Spotlight::highlightAnnotation(QSize(1000, 800), c.focus, 1, AutoHighlightMode::arrow);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->kind, AnnotationKind::arrow);
        EXPECT_NEAR(a->end.x, c.tip.x, 1e-9);
        EXPECT_NEAR(a->end.y, c.tip.y, 1e-9);
        EXPECT_NEAR(a->start.x, c.tail.x, 1e-9);
        EXPECT_NEAR(a->start.y, c.tail.y, 1e-9);
        EXPECT_DOUBLE_EQ(a->size, 4);
        EXPECT_EQ(a->color, Spotlight::kHighlightColor);
        EXPECT_TRUE(a->text.isEmpty());
    }
}

TEST(Highlight, ArrowTailIsClampedToTheImage)
{
    // Scale 2 on a 250 × 150 image: the tail would be at (118 + 180, 68 + 126).
    const auto a = Spotlight::highlightAnnotation(QSize(250, 150), Rect(10, 10, 100, 50), 2,
                                                  AutoHighlightMode::arrow);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->end, (Point{118, 68}));
    EXPECT_EQ(a->start, (Point{250, 150}));
    EXPECT_DOUBLE_EQ(a->size, 8);
}

TEST(Highlight, ArrowOfTenScalesOrLessIsNotDrawn)
{
    // A tiny image: the clamped tail ends up within 10 × s of the tip.
    EXPECT_FALSE(Spotlight::highlightAnnotation(QSize(20, 20), Rect(2, 2, 10, 10), 1, AutoHighlightMode::arrow));
    EXPECT_FALSE(Spotlight::highlightAnnotation(QSize(40, 30), Rect(2, 2, 20, 14), 2, AutoHighlightMode::arrow));
}

TEST(Highlight, FrameSurroundsTheFocusButStaysInsideTheImage)
{
    const struct { QSize size; Rect focus; double s; Point from, to; } cases[] = {
        {{1000, 800}, Rect(100, 100, 200, 50), 1, {96, 96}, {304, 154}},
        // Touching the left edge at scale 2: the left side at x = 4, not -8.
        {{1000, 800}, Rect(0, 100, 200, 50), 2, {4, 92}, {208, 158}},
        // The whole image picked: the frame runs 2 × s inside the edges.
        {{400, 300}, Rect(0, 0, 400, 300), 1.5, {3, 3}, {397, 297}},
    };
    for (const auto& c : cases) {
        const auto box = Spotlight::highlightAnnotation(c.size, c.focus, c.s, AutoHighlightMode::frame);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->kind, AnnotationKind::box);
        EXPECT_EQ(box->start, c.from);
        EXPECT_EQ(box->end, c.to);
        EXPECT_DOUBLE_EQ(box->size, 3 * c.s);
        EXPECT_EQ(box->color, Spotlight::kHighlightColor);
    }
}

TEST(Highlight, NothingWhenOffEmptyOrUnusable)
{
    const QSize size(1000, 800);
    const Rect focus(100, 100, 200, 50);
    EXPECT_FALSE(Spotlight::highlightAnnotation(size, focus, 1, AutoHighlightMode::off));
    // A focus wholly outside the image: the frame's intersection is empty.
    EXPECT_FALSE(Spotlight::highlightAnnotation(size, Rect(2000, 100, 50, 50), 1, AutoHighlightMode::frame));
    for (AutoHighlightMode mode : {AutoHighlightMode::frame, AutoHighlightMode::arrow}) {
        EXPECT_FALSE(Spotlight::highlightAnnotation(QSize(0, 0), focus, 1, mode));
        EXPECT_FALSE(Spotlight::highlightAnnotation(size, focus, 0, mode));
        EXPECT_FALSE(Spotlight::highlightAnnotation(size, focus, -1, mode));
        EXPECT_FALSE(Spotlight::highlightAnnotation(size, focus, NAN, mode));
        EXPECT_FALSE(Spotlight::highlightAnnotation(size, Rect(NAN, 0, 5, 5), 1, mode));
        EXPECT_FALSE(Spotlight::highlightAnnotation(size, Rect::null(), 1, mode));
    }
}
