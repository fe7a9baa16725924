// What the tray icon says about the work under way, and how each badge draws.
#include "app/app_icon.h"
#include "app/tray_look.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(TrayLook, OneBadgeAtATimeTheOneTheUserWaitsForMost)
{
    using Badge = TrayLook::Badge;
    const struct {
        TrayLook::State state;
        Badge badge;
        QString toolTip;
    } rows[] = {
        {{}, Badge::none, "Glimso"},
        {{0, 0, false, 3}, Badge::recording, "Glimso is recording steps (3 so far)"},
        {{0, 0, false, 1}, Badge::recording, "Glimso is recording steps (1 so far)"},
        {{0, 0, true, std::nullopt}, Badge::busy, "Glimso is recognizing text…"},
        {{0, 7, false, std::nullopt}, Badge::scrolling, "Scrolling… 7 frames, Esc stops"},
        {{2, 0, false, std::nullopt}, Badge::countdown, " 2"},
        // A recording goes on under a countdown, a scrolling capture or text recognition.
        {{5, 0, false, 4}, Badge::countdown, " 5"},
        {{0, 3, false, 4}, Badge::scrolling, "Scrolling… 3 frames, Esc stops"},
        {{0, 0, true, 4}, Badge::busy, "Glimso is recognizing text…"},
    };
    for (const auto& row : rows) {
        const TrayLook look = TrayLook::of(row.state);
        EXPECT_EQ(look.badge, row.badge) << row.toolTip.toStdString();
        EXPECT_EQ(look.toolTip, row.toolTip);
    }
    EXPECT_EQ(TrayLook::of({4, 0, false, std::nullopt}).number, 4);
}

namespace {

int count(const QImage& image, bool (*which)(const QColor&))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += which(image.pixelColor(x, y));
    return n;
}

bool red(const QColor& c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool white(const QColor& c) { return c.alpha() > 200 && c.lightness() > 220; }

} // namespace

TEST(TrayLook, EachBadgeDrawsItsOwnPictureOverTheMark)
{
    const QImage base = appIcon().pixmap(32).toImage();
    const QImage recording = recordingImage(base);
    const QImage scrolling = scrollingImage(base);
    ASSERT_EQ(recording.size(), base.size());
    ASSERT_EQ(scrolling.size(), base.size());
    // The red dot sits in the lower right corner; the rest of the mark stays visible.
    EXPECT_EQ(count(base, red), 0);
    EXPECT_GT(count(recording.copy(16, 16, 16, 16), red), 20);
    EXPECT_EQ(count(recording.copy(0, 0, 16, 16), red), 0);
    EXPECT_EQ(recording.pixelColor(3, 3), base.pixelColor(3, 3));
    // The scrolling badge: a white arrow, unlike the busy dots or a countdown.
    EXPECT_GT(count(scrolling, white), 15);
    EXPECT_NE(scrolling, busyImage(base));
    EXPECT_NE(scrolling, countdownImage(base, 1));

    TrayLook look;
    EXPECT_EQ(trayIcon(appIcon(), look).pixmap(32).toImage(), base);
    look.badge = TrayLook::Badge::recording;
    EXPECT_EQ(trayIcon(appIcon(), look).pixmap(32).toImage(), recording);
}
