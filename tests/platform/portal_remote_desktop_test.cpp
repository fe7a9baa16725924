// The RemoteDesktop portal's answers: which stream a point lies on, and what a response
// code means.
#include "platform/wayland/portal_remote_desktop.h"

#include <gtest/gtest.h>

using namespace glimso;
using namespace glimso::RemoteDesktopAnswer;

TEST(PortalRemoteDesktop, APointGoesToItsMonitorsStream)
{
    // The monitors lie side by side, sharing the edge x = 1920. A stream counts from its own
    // monitor's corner, so layout point (2000, 100) is (2000 - 1920, 100 - 0) = (80, 100) on
    // stream 42.
    const std::vector<Stream> streams{{41, Rect(0, 0, 1920, 1080)}, {42, Rect(1920, 0, 1280, 720)}};
    struct Case {
        const char* name;
        Point layout;
        std::optional<OnStream> expected;
    };
    // The last point is below the second monitor's 720 rows, though still within the first one's
    // 1080: each monitor's own rectangle decides.
    for (const Case& c : std::vector<Case>{
             {"the first monitor", Point{300.5, 200}, OnStream{41, Point{300.5, 200}}},
             {"the second, from its own corner", Point{2000, 100}, OnStream{42, Point{80, 100}}},
             {"below the second", Point{2000, 800}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onStream(streams, c.layout), c.expected);
    }
    EXPECT_EQ(onStream({}, Point{1, 1}), std::nullopt);
}

TEST(PortalRemoteDesktop, ResponseCodes)
{
    EXPECT_EQ(verdict(0), Verdict::granted);
    EXPECT_EQ(verdict(1), Verdict::declined);
    EXPECT_EQ(verdict(2), Verdict::failed);
    // Codes without a meaning of their own count as failures.
    EXPECT_EQ(verdict(7), Verdict::failed);
}
