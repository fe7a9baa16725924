/*
 * Runs applySizeLock over a table of picks, locks, last sizes and bounds and compares the exact
 * rectangle that comes back, then feeds it null, NaN and endless picks. The rows share no state,
 * so a new one can go anywhere in the table.
 */
#include "selection/size_lock.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

struct LockCase {
    const char* name;
    SizeLock lock;
    Rect pick;
    // Empty when no earlier size is known; sameAsLast then returns the pick unchanged.
    std::optional<Size> lastSize;
    Rect bounds;
    Rect expected;
};

} // namespace

TEST(SizeLock, GrowsToTheRatioOrTheLastSizeInsideTheScreen)
{
    const Rect screen(0, 0, 1440, 900);
    // The 4:3 row grows 100 × 50 to 100 × 75 about y = 125, so 87.5 to 162.5 rounds outward to 87
    // to 163, 76 high. The 1:1 row wants 1000 × 1000, is cut to 900 × 900 about x = 500, and its
    // top moves from −445 to 0.
    const LockCase cases[] = {
        {"off", SizeLock::off, Rect(10.5, 20, 30, 40), Size{300, 200}, screen,
         Rect(10.5, 20, 30, 40)},
        // 711.1 × 400 centred on (700, 450), rounded outward.
        {"16:9 square", SizeLock::r16x9, Rect(500, 250, 400, 400), {}, screen,
         Rect(344, 250, 712, 400)},
        {"16:9 pushed inside", SizeLock::r16x9, Rect(0, 0, 400, 400), {}, screen,
         Rect(0, 0, 712, 400)},
        // 600 × 337.5 before placing: y = 300 − 168.75.
        {"16:9 narrow screen", SizeLock::r16x9, Rect(100, 100, 400, 400), {},
         Rect(0, 0, 600, 1000), Rect(0, 131, 600, 338)},
        {"4:3 wide pick grows taller", SizeLock::r4x3, Rect(100, 100, 100, 50), {}, screen,
         Rect(100, 87, 100, 76)},
        {"1:1 taller than the screen", SizeLock::r1x1, Rect(0, 0, 1000, 10), {},
         Rect(0, 0, 1440, 900), Rect(50, 0, 900, 900)},
        {"ratio with a zero side", SizeLock::r1x1, Rect(10, 10, 0, 50), {}, screen,
         Rect(10, 10, 0, 50)},
        {"same size", SizeLock::sameAsLast, Rect(100, 100, 100, 100), Size{300, 200}, screen,
         Rect(0, 50, 300, 200)},
        {"same size 1 × 500 ignored", SizeLock::sameAsLast, Rect(100, 100, 50, 60),
         Size{1, 500}, screen, Rect(100, 100, 50, 60)},
        {"same size unknown", SizeLock::sameAsLast, Rect(100, 100, 50, 60), {}, screen,
         Rect(100, 100, 50, 60)},
        {"same size NaN", SizeLock::sameAsLast, Rect(100, 100, 50, 60), Size{NAN, 100},
         screen, Rect(100, 100, 50, 60)},
    };
    for (const LockCase& c : cases)
        EXPECT_EQ(applySizeLock(c.pick, c.lock, c.lastSize, c.bounds), c.expected) << c.name;
}

TEST(SizeLock, BadPicksComeBackWithoutCrashing)
{
    const Rect screen(0, 0, 1440, 900);
    for (SizeLock lock : {SizeLock::r16x9, SizeLock::r4x3, SizeLock::r1x1}) {
        EXPECT_TRUE(applySizeLock(Rect::null(), lock, {}, screen).isNull());
        const Rect nan(NAN, 0, NAN, 10);
        // NaN is unequal even to itself, so an equality check on the result could not pass.
        EXPECT_TRUE(std::isnan(applySizeLock(nan, lock, {}, screen).width()));
        // An endless pick is cut to the screen.
        const Rect huge = applySizeLock(Rect(0, 0, INFINITY, 10), lock, {}, screen);
        EXPECT_TRUE(screen.contains(huge));
    }
}
