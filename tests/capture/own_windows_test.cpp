#include "capture/own_windows.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace glimso;

TEST(HiddenOwnWindows, HidesOurWindowsOverTheAreaUntilItEnds)
{
    QWidget over, beside, closed;
    over.setGeometry(100, 100, 200, 150);
    beside.setGeometry(700, 100, 200, 150);
    closed.setGeometry(100, 100, 200, 150);
    over.show();
    beside.show();
    {
        HiddenOwnWindows hidden(Rect(250, 200, 300, 300));
        EXPECT_GE(hidden.count(), 1); // windows other tests left open may lie there too
        EXPECT_FALSE(over.isVisible());
        EXPECT_TRUE(beside.isVisible());
    }
    EXPECT_TRUE(over.isVisible());
    EXPECT_TRUE(beside.isVisible());
    EXPECT_FALSE(closed.isVisible()); // never shown, never shown by us
}

// Where the windows' places are not known (Wayland), every one of ours goes for the run.
TEST(HiddenOwnWindows, AllOfThemWhereTheirPlacesAreNotKnown)
{
    QWidget over, beside;
    over.setGeometry(100, 100, 200, 150);
    beside.setGeometry(700, 100, 200, 150);
    over.show();
    beside.show();
    {
        HiddenOwnWindows hidden(Rect(250, 200, 300, 300), false);
        EXPECT_FALSE(over.isVisible());
        EXPECT_FALSE(beside.isVisible());
    }
    EXPECT_TRUE(over.isVisible());
    EXPECT_TRUE(beside.isVisible());
}
