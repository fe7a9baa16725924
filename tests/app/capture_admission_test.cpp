/*
 * Checks how a capture request is started, made to wait or refused, given who asks, whether a
 * session runs and whether the app is quitting. The table lists all eight combinations.
 */
#include "app/capture_admission.h"

#include <gtest/gtest.h>

using namespace glimso::CaptureAdmission;

TEST(CaptureAdmission, TheUsersCommandsAreRefusedWhileACaptureRunsAScriptsWait)
{
    // Quitting outranks waiting: a script's request waits during a session, but is refused once
    // quitting is set as well.
    const struct {
        Requester requester;
        bool sessionRunning;
        bool quitting;
        Decision decision;
    } cases[] = {
        {Requester::user, false, false, Decision::start},
        // The menu, a shortcut, a URL, a countdown's end: also while text is being read.
        {Requester::user, true, false, Decision::refuse},
        {Requester::user, false, true, Decision::refuse},
        {Requester::user, true, true, Decision::refuse},
        {Requester::script, false, false, Decision::start},
        {Requester::script, true, false, Decision::wait},
        {Requester::script, false, true, Decision::refuse},
        {Requester::script, true, true, Decision::refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide(c.requester, c.sessionRunning, c.quitting), c.decision)
            << (c.requester == Requester::user ? "user" : "script") << " running=" << c.sessionRunning
            << " quitting=" << c.quitting;
}
