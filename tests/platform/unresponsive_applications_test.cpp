/*
 * Covers the two halves of dealing with applications that hang: judgeQuery decides whether a
 * query's result should count against the application, and UnresponsiveApplications remembers a
 * timeout per application for a limited time.
 */
#include "platform/unresponsive_applications.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(UnresponsiveApplications, SkipsAnApplicationForAWhileAfterATimeout)
{
    UnresponsiveApplications apps;
    // The time is passed in as an argument, so the test moves it forward without sleeping.
    const auto t0 = UnresponsiveApplications::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_FALSE(apps.isSkipped(7, t0));
    apps.noteTimeout(7, t0);
    EXPECT_TRUE(apps.isSkipped(7, t0));
    // The end is exclusive: still skipped one millisecond before skipFor has passed, free again at
    // exactly skipFor.
    EXPECT_TRUE(apps.isSkipped(7, t0 + UnresponsiveApplications::skipFor - std::chrono::milliseconds(1)));
    EXPECT_FALSE(apps.isSkipped(7, t0 + UnresponsiveApplications::skipFor));
    EXPECT_FALSE(apps.isSkipped(8, t0));

    apps.noteTimeout(7, t0);
    // An answer lifts the skip at once, even at the very time of the timeout.
    apps.noteAnswer(7);
    EXPECT_FALSE(apps.isSkipped(7, t0));
}

TEST(UnresponsiveApplications, BlamesOnlyApplicationsAQueryReached)
{
    using O = AccessibilityOutcome;
    const auto verdict = [](std::optional<O> answer, bool reached) {
        const QueryVerdict v = judgeQuery(answer, reached);
        return std::pair(v.outcome, v.skipApplication);
    };
    EXPECT_EQ(verdict(O::ok, true), std::pair(O::ok, false));
    EXPECT_EQ(verdict(O::noElement, true), std::pair(O::noElement, false));
    // The worker saw the deadline pass while talking to the application.
    EXPECT_EQ(verdict(O::timedOut, true), std::pair(O::timedOut, true));
    // No answer in time: the application is to blame only if the query had reached it.
    EXPECT_EQ(verdict(std::nullopt, true), std::pair(O::timedOut, true));
    EXPECT_EQ(verdict(std::nullopt, false), std::pair(O::timedOut, false));
}
