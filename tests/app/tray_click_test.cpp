#include "app/tray_click.h"

#include <gtest/gtest.h>

using namespace glimso;
using Reason = QSystemTrayIcon::ActivationReason;

TEST(TrayClick, ALeftClickOpensTheMenuWhereGlimsoDrawsItElseCapturesAnArea)
{
    const struct {
        Reason reason;
        bool desktopDrawsMenu;
        TrayClick::Action action;
    } cases[] = {
        {QSystemTrayIcon::Trigger, false, TrayClick::Action::openMenu},
        {QSystemTrayIcon::Trigger, true, TrayClick::Action::captureArea},
        // The menu opens on the right click by itself, whoever draws it.
        {QSystemTrayIcon::Context, false, TrayClick::Action::nothing},
        {QSystemTrayIcon::Context, true, TrayClick::Action::nothing},
        {QSystemTrayIcon::DoubleClick, false, TrayClick::Action::nothing},
        {QSystemTrayIcon::DoubleClick, true, TrayClick::Action::nothing},
        {QSystemTrayIcon::MiddleClick, false, TrayClick::Action::nothing},
        {QSystemTrayIcon::Unknown, true, TrayClick::Action::nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayClick::action(c.reason, c.desktopDrawsMenu), c.action) << c.reason << " " << c.desktopDrawsMenu;
}
