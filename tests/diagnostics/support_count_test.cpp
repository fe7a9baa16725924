// The support prompt's count: asked once at the 50th successful capture, never again, with
// the count kept in a state file that survives restarts and bad contents.
#include "diagnostics/support_count.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

TEST(SupportCount, TheFiftiethSuccessfulCaptureAsksOnce)
{
    struct Row {
        SupportState before;
        bool success;
        SupportState after;
        bool asks;
    };
    const Row rows[] = {
        {{0, false}, true, {1, false}, false},
        {{48, false}, true, {49, false}, false},
        {{49, false}, true, {50, true}, true},
        {{50, true}, true, {51, true}, false},
        {{49, true}, true, {50, true}, false},   // shown earlier: never again
        {{3, true}, true, {4, true}, false},     // shown below 50 stays shown
        {{49, false}, false, {49, false}, false}, // a failed capture changes nothing
        {{-5, false}, true, {1, false}, false},  // a bad stored count starts again
        {{120, false}, true, {121, true}, true}, // past 50 and never shown: due now
    };
    for (const Row& row : rows) {
        const SupportCount::Outcome outcome = SupportCount::captureFinished(row.before, row.success);
        EXPECT_EQ(outcome.state, row.after) << row.before.captureCount;
        EXPECT_EQ(outcome.showPrompt, row.asks) << row.before.captureCount;
    }
}

TEST(SupportCount, TheStateFileLivesUnderXdgStateHomeAndReadsBadContentsAsNothing)
{
    QTemporaryDir home;
    const QString path = SupportCount::statePath(home.path(), "/home/ada");
    EXPECT_EQ(path, home.filePath("Glimso/support.json"));
    EXPECT_EQ(SupportCount::load(path), SupportState{});

    ASSERT_TRUE(SupportCount::store(path, {37, false}));
    EXPECT_EQ(SupportCount::load(path), (SupportState{37, false}));
    EXPECT_EQ(QDir(home.filePath("Glimso")).entryList(QDir::Files), QStringList{"support.json"}); // no leftovers

    for (const QByteArray bad : {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray("{\"supportCaptureCount\":\"x\"}")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bad);
        file.close();
        EXPECT_EQ(SupportCount::load(path), SupportState{}) << bad.constData();
    }

    // Unset or relative (ignored, as XDG says): under the home folder.
    for (const QString& unusable : {QString(), QStringLiteral("relative/state")})
        EXPECT_EQ(SupportCount::statePath(unusable, "/home/ada"), "/home/ada/.local/state/Glimso/support.json");

    // This binary's main gives every test a state folder of its own.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_STATE_HOME"));
    EXPECT_EQ(SupportCount::statePath(), QDir(qEnvironmentVariable("XDG_STATE_HOME")).filePath("Glimso/support.json"));
}
