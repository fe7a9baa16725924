/*
 * Covers the geometry used to compare and place regions, then the stored form of the last region.
 * The first tests work on plain rectangles: edge comparison, choice of display, and centring
 * within bounds. The later ones take a LastRegion through JSON and through a settings file that is
 * closed and opened again.
 */
#include "settings/last_region.h"
#include "core/region_math.h"
#include "settings/app_settings.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace glimso;

TEST(RegionMath, NearlySameComparesEachEdgeWithinTolerance)
{
    const Rect a(100, 100, 200, 100);
    // Each of the four edges is off by exactly 2, so the tolerance itself still counts as the
    // same.
    EXPECT_TRUE(RegionMath::nearlySame(a, Rect(102, 98, 200, 104), 2));
    EXPECT_FALSE(RegionMath::nearlySame(a, Rect(102.5, 100, 200, 100), 2));
    // Same origin and size difference within 2, but the max edge moves by 4.
    EXPECT_FALSE(RegionMath::nearlySame(a, Rect(98, 100, 206, 100), 2));
    // A NaN in either the rectangle or the tolerance must give false, even when a rectangle is
    // compared with itself.
    EXPECT_FALSE(RegionMath::nearlySame(a, Rect(NAN, 100, 200, 100), 2));
    EXPECT_FALSE(RegionMath::nearlySame(a, a, NAN));
}

TEST(RegionMath, BestDisplayTakesTheLargestOverlapAndTheEarlierOnTies)
{
    const std::vector<Rect> displays{Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080)};
    // 40 of the 100 points lie on the first display and 60 on the second, so 4000 loses to 6000.
    EXPECT_EQ(RegionMath::bestDisplay(Rect(1400, 100, 100, 100), displays), 1u);
    EXPECT_EQ(RegionMath::bestDisplay(Rect(1390, 100, 100, 100), displays), 0u); // 5000 each
    EXPECT_EQ(RegionMath::bestDisplay(Rect(5000, 0, 10, 10), displays), std::nullopt);
    // Touching an edge only is no overlap.
    EXPECT_EQ(RegionMath::bestDisplay(Rect(0, 900, 10, 10), {Rect(0, 0, 1440, 900)}), std::nullopt);
    EXPECT_EQ(RegionMath::bestDisplay(Rect(0, 0, 10, 10), {}), std::nullopt);
}

TEST(RegionMath, PlaceCentresThenKeepsInsideTheBounds)
{
    const Rect bounds(0, 0, 1440, 900);
    const Rect around(1350, 400, 100, 100); // midpoint x = 1400
    // Centring gives x = 1400 - 250 = 1150, which would end at 1650. It is moved left to 1440 -
    // 500 = 940.
    EXPECT_EQ(RegionMath::place({500, 300}, around, bounds), Rect(940, 300, 500, 300));
    // A size wider than the bounds is cut to their width.
    EXPECT_EQ(RegionMath::place({2000, 300}, around, bounds), Rect(0, 300, 1440, 300));
    // Fractional results are made integral outwards.
    EXPECT_EQ(RegionMath::place({101, 51}, Rect(0, 0, 200, 200), Rect(0, 0, 800, 600)),
              Rect(49, 74, 102, 52));
    // Bounds away from the origin clamp to their own edges.
    EXPECT_EQ(RegionMath::place({300, 300}, Rect(1440, 0, 10, 10), Rect(1440, 0, 1920, 1080)),
              Rect(1440, 0, 300, 300));
}

TEST(LastRegion, JsonRoundTripsAndOptionalKeysMayBeMissing)
{
    LastRegion full{Rect(10, 20, 300, 200), 4242u, Rect(0, 0, 800, 600), QStringLiteral("gedit")};
    EXPECT_EQ(LastRegion::fromJson(full.toJson()), full);
    // Pins the written layout, origin pair then size pair, since stored data depends on it.
    EXPECT_TRUE(full.toJson().contains("\"rect\":[[10,20],[300,200]]"));

    // Unknown keys are ignored, so an extra one does not make the region unreadable.
    const auto bare = LastRegion::fromJson(R"({"rect":[[1.5,2],[3,4]],"future":true})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->rect, Rect(1.5, 2, 3, 4));
    EXPECT_FALSE(bare->windowID);
    EXPECT_FALSE(bare->windowRect);
    EXPECT_FALSE(bare->app);
    // An unset optional is left out of the JSON altogether.
    EXPECT_FALSE(LastRegion{Rect(0, 0, 1, 1)}.toJson().contains("windowID"));
}

TEST(LastRegion, UnreadableJsonGivesNoRegion)
{
    // The rectangle is required and must be two pairs of numbers. An optional key may be missing,
    // but one with a bad value, such as a negative or fractional windowID, rejects the whole
    // region.
    for (const char* json : {"", "not json", "[]", R"({"windowID":3})", R"({"rect":[1,2,3,4]})",
                             R"({"rect":[[1,2],[3]]})", R"({"rect":[[1,2],[3,"4"]]})",
                             R"({"rect":[[1,2],[3,4]],"windowID":-1})",
                             R"({"rect":[[1,2],[3,4]],"windowID":1.5})",
                             R"({"rect":[[1,2],[3,4]],"app":7})"})
        EXPECT_FALSE(LastRegion::fromJson(json)) << json;
}

TEST(LastRegion, StoresUnderLastRegionAndSurvivesReset)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Glimso.conf");
    {
        // The inner scope destroys these settings before the same file is opened again, so the
        // second load cannot be answered from this object.
        AppSettings settings(std::make_unique<UserDefaults>(file));
        EXPECT_FALSE(LastRegion::load(settings));
        LastRegion{Rect(1, 2, 3, 4), 9u}.store(settings);
        // Comes after the store on purpose: resetting the settings must leave the region in place.
        settings.resetAll();
    }
    AppSettings reopened(std::make_unique<UserDefaults>(file));
    const auto region = LastRegion::load(reopened);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(region->windowID, 9u);
}
