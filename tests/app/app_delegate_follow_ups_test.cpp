// What follows a capture through the controller on the fake platform: the history, then
// the editor or the preview as the settings say, then the support count once the session
// has ended.
#include "app/app_delegate_test_support.h"
#include "core/image.h"
#include "diagnostics/support_count.h"
#include "platform/fake/fake_screen_service.h"
#include "steps/capture_history.h"
#include "steps/step_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Replaces the controller's three follow-up hooks with ones that only append to `events`, so a
// test reads from one list what was called, with what, and in which order.
struct FollowUpController : Controller {
    QTemporaryDir folder;
    QStringList events;

    FollowUpController()
    {
        settings->setSaveFolderPath(folder.path());
        QImage image = makeImage(300, 200);
        image.fill(Qt::blue);
        static_cast<FakeScreenService&>(*platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
        delegate.openEditorHook = [this](const QString& path) { events << "editor " + path; };
        delegate.showPreview = [this](const QImage& image, const QString& file) {
            events << QStringLiteral("preview %1 %2x%3").arg(file).arg(image.width()).arg(image.height());
        };
        // The session state is read at the moment of the call and stored as 0 or 1, so "count
        // running=0" proves that the count came after the session had ended.
        delegate.countCapture = [this] { events << QStringLiteral("count running=%1").arg(delegate.sessionRunning()); };
    }

    // A scripted capture of the whole display; the written file, empty when none.
    QString capture(const std::optional<QString>& output = std::nullopt)
    {
        QString written;
        bool answered = false;
        DirectCapture request;
        request.outputPath = output;
        delegate.captureDirect(request, [&](const DirectCaptureOutcome& o) {
            written = o.path;
            answered = true;
        });
        // Waits for two events besides the answer: the editor or preview, then the count. A
        // capture that triggers fewer would run into the ten seconds and fail here, so this helper
        // suits only captures with both follow-ups.
        EXPECT_TRUE(pumpUntil([&] { return answered && events.size() >= 2; }, 10000));
        // The condition is never true, so this pumps the full 50 ms and lets a surplus event show
        // up in the callers' size checks.
        pumpUntil([] { return false; }, 50); // nothing more arrives
        return written;
    }
};

} // namespace

TEST(AppDelegateFollowUps, TheEditorOrThePreviewShowsTheSavedFileThenTheCaptureIsCounted)
{
    struct Row {
        bool showPreview, openEditor;
        QString shown; // "editor" or "preview"
    };
    // The last row turns both settings on: the editor wins and no preview appears beside it.
    for (const Row& row : {Row{true, false, "preview"}, Row{false, true, "editor"}, Row{true, true, "editor"}}) {
        FollowUpController c;
        c.settings->setShowPreview(row.showPreview);
        c.settings->setOpenEditor(row.openEditor);
        const QString file = c.capture();
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_EQ(c.events.size(), 2) << c.events.join(" | ").toStdString();
        EXPECT_EQ(c.events[0], row.shown == "editor" ? "editor " + file : "preview " + file + " 300x200");
        EXPECT_EQ(c.events[1], "count running=0");
    }
}

TEST(AppDelegateFollowUps, WithoutASavedFileTheHistoryCopyElseATemporaryPngIsShown)
{
    for (const bool keepHistory : {true, false}) {
        FollowUpController c;
        c.settings->setSaveToFile(false);
        c.settings->setKeepHistory(keepHistory);
        c.settings->setShowPreview(true);
        // The outcome has no path because nothing was saved, yet the preview still gets a file to
        // show.
        EXPECT_EQ(c.capture(), QString());
        ASSERT_EQ(c.events.size(), 2) << c.events.join(" | ").toStdString();
        // The event reads "preview <path> 300x200", so the second space-separated field is the
        // path. This holds only while the path itself contains no space.
        const QString shown = c.events[0].section(u' ', 1, 1);
        const QString expectedFolder = keepHistory ? CaptureHistory::folder() : QDir::temp().filePath("Glimso");
        EXPECT_EQ(QFileInfo(shown).absolutePath(), QFileInfo(expectedFolder).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(shown).fileName().startsWith("capture-"));
        // Reading the file back shows that it holds the capture at full size, not a reduced copy.
        EXPECT_EQ(QImage(shown).size(), QSize(300, 200));
        // The temporary PNG lies outside the fixture's own folder, so nothing else here would
        // remove it.
        if (!keepHistory) QFile::remove(shown);
    }
}

TEST(AppDelegateFollowUps, ASavedCaptureIsCountedInTheStateFile)
{
    // The state file of this binary's own state folder (its main sets XDG_STATE_HOME),
    // cleared so the count starts from nothing.
    const QString path = SupportCount::statePath();
    // Has to come before the removal: it ends the test if the path lies outside the test's state
    // folder, so a real count is never deleted.
    ASSERT_TRUE(path.startsWith(qEnvironmentVariable("XDG_STATE_HOME") + u'/')) << path.toStdString();
    QFile::remove(path);
    // The plain Controller, because FollowUpController replaces `countCapture` and nothing would
    // reach the file.
    Controller c;
    QTemporaryDir folder;
    c.settings->setSaveFolderPath(folder.path());
    QImage image = makeImage(300, 200);
    image.fill(Qt::blue);
    static_cast<FakeScreenService&>(*c.platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
    bool answered = false;
    c.delegate.captureDirect(DirectCapture{}, [&](const DirectCaptureOutcome&) { answered = true; });
    ASSERT_TRUE(pumpUntil([&] { return answered && SupportCount::load(path).captureCount == 1; }, 10000));
    QFile::remove(path);
}

TEST(AppDelegateFollowUps, AStepShowsNoPreviewAndIsNotCounted)
{
    // Calls `captureDirect` itself, since the fixture's `capture()` waits for two events and a
    // step is expected to cause none.
    FollowUpController c;
    c.settings->setShowPreview(true);
    ASSERT_TRUE(c.delegate.startSteps().ok);
    bool answered = false;
    // Takes over `ok` rather than just true, so a failed step leaves the wait below unfulfilled
    // and fails the test.
    c.delegate.captureDirect(DirectCapture{}, [&](const DirectCaptureOutcome& o) { answered = o.ok; });
    EXPECT_TRUE(pumpUntil([&] { return answered && !c.delegate.sessionRunning(); }, 10000));
    pumpUntil([] { return false; }, 50); // a queued count would have arrived
    c.delegate.stepRecorder().stop();     // the recorder is shared
    EXPECT_TRUE(c.events.isEmpty()) << c.events.join(" | ").toStdString();
}
