/*
 * Lists the displays of a live X server and captures each by its own rectangle. The sizes differ
 * on purpose, so a capture made at the other display's size would fail.
 */
#include "platform/x11/x11_screen_service.h"

#include <gtest/gtest.h>

using namespace glimso;

// Run by two_displays.x11.sh against a nested server with two screens side by side.
TEST(X11TwoDisplays, BothDisplaysAreListedAndCapturedAtTheirOwnSize)
{
    if (qEnvironmentVariableIsEmpty("GLIMSO_TWO_DISPLAYS")) GTEST_SKIP() << "needs two_displays.x11.sh";
    auto connection = X11Connection::open();
    ASSERT_TRUE(connection);
    auto list = std::make_shared<X11WindowList>(connection, 1.0);
    X11ScreenService screen(connection, list);

    const auto displays = screen.displays();
    ASSERT_EQ(displays.size(), 2u);
    EXPECT_EQ(displays[0].rect, Rect(0, 0, 640, 480));
    EXPECT_TRUE(displays[0].primary);
    // The second display starts at x = 640, where the first one ends, so its capture also needs
    // the right offset into the shared screen.
    EXPECT_EQ(displays[1].rect, Rect(640, 0, 800, 600));
    EXPECT_FALSE(displays[1].primary);
    EXPECT_NE(displays[0].id, displays[1].id);
    for (const DisplayInfo& d : displays) {
        const ScreenImage shot = screen.captureRegion(d.rect, {});
        ASSERT_TRUE(shot.ok()) << shot.error.toStdString();
        EXPECT_EQ(shot.image.size(), QSize(int(d.rect.width()), int(d.rect.height())));
        EXPECT_EQ(shot.rect, d.rect);
    }
}
