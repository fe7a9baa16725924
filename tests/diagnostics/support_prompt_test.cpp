// The support prompt over a state file in a temporary home: shown at the 50th capture,
// once, and not after a restart; its buttons.
#include "diagnostics/support_count.h"
#include "diagnostics/support_prompt.h"
#include "diagnostics/support_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimso;

TEST(SupportPrompt, ShowsAtTheFiftiethCaptureOnceAndNotAfterARestart)
{
    QTemporaryDir home;
    // The Glimso folder does not exist yet in the fresh home, so storing the count has to create
    // it.
    const QString path = home.filePath("Glimso/support.json");
    {
        // The scope ends this prompt before the file is read back, so the second prompt can know
        // of these captures only through the file.
        SupportPrompt prompt(path);
        for (int i = 0; i < 49; ++i) prompt.captureFinished(true);
        // A failure between the 49th and 50th success must neither count nor open the window.
        prompt.captureFinished(false);
        EXPECT_FALSE(prompt.window());
        prompt.captureFinished(true);
        ASSERT_TRUE(prompt.window());
        SupportWindow* window = prompt.window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Glimso");
        EXPECT_EQ(window->windowRole(), "support");
        QStringList texts;
        for (QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains("Enjoying Glimso?"));
        EXPECT_TRUE(texts.contains("Glimso is free and built by one developer. If it saves you time, you can "
                                   "support its development."));
        window->notNowButton()->click();
        EXPECT_FALSE(window->isVisible());
        // The 51st success: the dismissed window still exists, hidden, and must not come back.
        prompt.captureFinished(true);
        EXPECT_FALSE(window->isVisible());
    }
    // 49 + 1 + 1 successes make 51; the failed capture is not among them.
    EXPECT_EQ(SupportCount::load(path), (SupportState{51, true}));
    SupportPrompt restarted(path);
    restarted.captureFinished(true);
    EXPECT_FALSE(restarted.window());
}

TEST(SupportPrompt, ReturnOpensTheDonationPageAndCloses)
{
    QTemporaryDir home;
    const QString path = home.filePath("support.json");
    // Starting from a stored 49 makes the next success the 50th.
    ASSERT_TRUE(SupportCount::store(path, {49, false}));
    SupportPrompt prompt(path);
    int opened = 0;
    // Set before the prompt can appear, so the test counts openings instead of opening a page.
    prompt.openDonationPage = [&opened] { ++opened; };
    prompt.captureFinished(true);
    ASSERT_TRUE(prompt.window());
    EXPECT_TRUE(prompt.window()->supportButton()->isDefault());
    EXPECT_EQ(prompt.window()->supportButton()->text(), "Support Glimso");
    EXPECT_EQ(prompt.window()->notNowButton()->text(), "Not now");
    // The key goes to the window, not to a button, so it works only through the default button
    // checked above.
    QTest::keyClick(prompt.window(), Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(prompt.window()->isVisible());
}
