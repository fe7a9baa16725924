/*
 * Checks that topLevelAt takes the first entry in the list whose rectangle holds the point, so the
 * order from front to back decides between overlapping windows.
 */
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
    WindowEntry dialog;
    dialog.info = {14, Rect(2000, 0, 300, 200), 9, "app"};
    dialog.kind = WindowKind::dialog;
    dialog.modal = true;
    const std::vector<WindowEntry> list = {menu, front, back, dialog};

    // The point lies in the first three windows; the menu wins by standing first.
    const auto inMenu = topLevelAt(list, {120, 150});
    ASSERT_TRUE(inMenu);
    EXPECT_EQ(inMenu->pid, 7);
    // The entry sets only its layer, so the menu kind is derived from that.
    EXPECT_EQ(inMenu->kind, TopLevelWindow::Kind::menu);
    EXPECT_EQ(topLevelAt(list, {60, 60})->pid, 8);
    EXPECT_EQ(topLevelAt(list, {900, 700})->rect, Rect(0, 0, 1000, 800));
    // Falls in the gap between x 1000 and x 2000.
    EXPECT_EQ(topLevelAt(list, {1200, 10}), std::nullopt);
    // The declared type and the modal state travel with it, for the dialog subroles.
    const auto inDialog = topLevelAt(list, {2100, 100});
    ASSERT_TRUE(inDialog);
    EXPECT_EQ(inDialog->kind, WindowKind::dialog);
    EXPECT_TRUE(inDialog->modal);
}
