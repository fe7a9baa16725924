#include "platform/accessibility_top_level.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(AccessibilityTopLevel, TakesTheFrontWindowUnderThePoint)
{
    WindowEntry menu;
    menu.info = {11, Rect(100, 100, 150, 200), 7, "app"};
    menu.layer = WindowLayer::menu;
    WindowEntry front;
    front.info = {12, Rect(50, 50, 400, 300), 8, "other"};
    WindowEntry back;
    back.info = {13, Rect(0, 0, 1000, 800), 7, "app"};
    const std::vector<WindowEntry> list = {menu, front, back};

    const auto inMenu = topLevelAt(list, {120, 150});
    ASSERT_TRUE(inMenu);
    EXPECT_EQ(inMenu->pid, 7);
    EXPECT_EQ(inMenu->kind, TopLevelWindow::Kind::menu);
    EXPECT_EQ(topLevelAt(list, {60, 60})->pid, 8);
    EXPECT_EQ(topLevelAt(list, {900, 700})->rect, Rect(0, 0, 1000, 800));
    EXPECT_EQ(topLevelAt(list, {1200, 10}), std::nullopt);
}
