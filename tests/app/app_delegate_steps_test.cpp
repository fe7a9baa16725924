// The step entry and the capture follow-ups on the fake platform: captures become steps
// while recording, a stop asks what to do, and normal captures go into the history.
#include "app/app_delegate_test_support.h"
#include "app/status_menu.h"
#include "core/image.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_file_viewer.h"
#include "platform/fake/fake_screen_service.h"
#include "steps/capture_history.h"
#include "steps/step_recorder.h"
#include "steps/steps_test_support.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace glimso;

namespace {

// A launched controller with one 300 × 200 display; the question after a stop is kept for
// the test to answer, and the history lives in a folder of its own.
struct StepsController : Controller {
    QTemporaryDir saves;
    std::vector<std::pair<int, std::function<void(StepsRequest::Ending)>>> questions;
    QStringList alerts;
    std::vector<std::function<void()>> dismissals; // what follows each alert once it is gone

    // With `realAlerts` the recorder's alerts are Glimso's own dialogs.
    explicit StepsController(bool realAlerts = false)
    {
        settings->setSaveFolderPath(saves.path());
        QImage image = makeImage(300, 200);
        image.fill(Qt::green);
        static_cast<FakeScreenService&>(*platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
        delegate.askStepsEnding = [this](int steps, std::function<void(StepsRequest::Ending)> answer) {
            questions.emplace_back(steps, std::move(answer));
        };
        if (!realAlerts)
            delegate.showStepsAlert = [this](const QString& text, std::function<void()> dismissed) {
                alerts << text;
                dismissals.push_back(std::move(dismissed));
            };
        delegate.applicationDidFinishLaunching();
        QDir(CaptureHistory::folder()).removeRecursively();
    }
    ~StepsController() { delegate.stepRecorder().stop(); } // the recorder is shared

    StatusMenu& menu() { return *delegate.statusMenu(); }
    FakeFileViewer& viewer() { return static_cast<FakeFileViewer&>(*platform->fileViewer); }
    FakeClipboard& clipboard() { return static_cast<FakeClipboard&>(*platform->clipboard); }

    // A scripted capture of the whole display; its outcome's path.
    QString capture()
    {
        // Waits for the end of the session as well as the outcome, so that two calls in a row do
        // not overlap. A failure comes back as "failed: " and the reason, which lets one
        // comparison check both; after a timeout the reason is empty.
        std::optional<DirectCaptureOutcome> outcome;
        delegate.captureDirect(DirectCapture{}, [&](const DirectCaptureOutcome& o) { outcome = o; });
        pumpUntil([&] { return outcome.has_value() && !delegate.sessionRunning(); }, 10000);
        return outcome && outcome->ok ? outcome->path : QStringLiteral("failed: ") + (outcome ? outcome->error : "");
    }
    // Lists plain files directly in the save folder. Subfolders and what they hold do not count,
    // so a steps folder in there would not show up.
    QStringList savedFiles() const { return QDir(saves.path()).entryList(QDir::Files); }
};

// Counts the slides of a deck by its zip entry names, or returns -1 if it cannot be opened, which
// keeps a broken deck apart from one with 0 slides. "ppt/slides/slide1.xml" matches the prefix,
// while "ppt/slides/_rels/slide1.xml.rels" does not.
int slidesIn(const QString& deck)
{
    int error = 0, slides = 0;
    zip_t* za = zip_open(QFile::encodeName(deck).constData(), ZIP_RDONLY, &error);
    if (!za) return -1;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        if (QString(zip_get_name(za, zip_uint64_t(i), 0)).startsWith("ppt/slides/slide")) ++slides;
    zip_close(za);
    return slides;
}

} // namespace

TEST(AppDelegateSteps, CapturesWhileRecordingBecomeStepsAndTheEntryCountsThem)
{
    StepsController c;
    c.settings->setKeepHistory(true);
    c.menu().stepItem->trigger();
    ASSERT_TRUE(c.delegate.stepRecorder().isActive());
    EXPECT_TRUE(c.menu().stepItem->isChecked());
    // Copied while recording is active, because the deck's path is worked out from it after the
    // stop.
    const QString folder = *c.delegate.stepRecorder().folder();

    EXPECT_EQ(c.capture(), folder + "/Step 01.png");
    EXPECT_EQ(c.capture(), folder + "/Step 02.png");
    EXPECT_EQ(c.menu().stepItem->text(), "Stop Step Recording (2 so far)…");
    EXPECT_TRUE(c.savedFiles().isEmpty()) << "no file in the save folder";
    EXPECT_TRUE(CaptureHistory::entries(CaptureHistory::folder()).isEmpty()) << "no history entry";
    ASSERT_FALSE(c.clipboard().writes().isEmpty());
    EXPECT_EQ(c.clipboard().current()->image.size(), QSize(300, 200));

    // Stopping asks; a capture while the question is open is an ordinary one.
    c.menu().stepItem->trigger();
    // Recording ends with the click and not with the answer. That is why the next capture goes to
    // the save folder and, with the history on, adds the one entry expected below.
    EXPECT_FALSE(c.delegate.stepRecorder().isActive());
    EXPECT_FALSE(c.menu().stepItem->isChecked());
    EXPECT_EQ(c.menu().stepItem->text(), "Start Step Recording");
    ASSERT_EQ(c.questions.size(), 1u);
    EXPECT_EQ(c.questions[0].first, 2);
    const QString ordinary = c.capture();
    EXPECT_EQ(QFileInfo(ordinary).absolutePath(), c.saves.path());
    EXPECT_EQ(CaptureHistory::entries(CaptureHistory::folder()).size(), 1);

    // The late answer still exports the two recorded steps; the ordinary capture made in between
    // is not among the slides.
    c.questions[0].second(StepsRequest::Ending::exportDeck);
    const QString deck = StepRecorder::deckPath(folder);
    EXPECT_EQ(slidesIn(deck), 2);
    EXPECT_EQ(c.viewer().revealed, QStringList{deck});
    EXPECT_TRUE(c.alerts.isEmpty());
}

// A recording shows on the tray as long as it runs: a red dot on the icon, and the steps
// so far in the tooltip; a delayed capture's countdown shows over it meanwhile.
TEST(AppDelegateSteps, ARecordingShowsOnTheTrayIcon)
{
    StepsController c;
    QSystemTrayIcon* tray = c.delegate.statusItem();
    const QImage normal = tray->icon().pixmap(32).toImage();
    c.menu().stepItem->trigger();
    EXPECT_EQ(tray->toolTip(), "Glimso is recording steps (0 so far)");
    const QImage recording = tray->icon().pixmap(32).toImage();
    EXPECT_NE(recording, normal);
    EXPECT_EQ(recording.pixelColor(26, 26).red(), 0xe5) << "the red dot in the lower right corner";
    c.capture();
    EXPECT_EQ(tray->toolTip(), "Glimso is recording steps (1 so far)");
    c.delegate.startDelayedCapture(3);
    EXPECT_EQ(tray->toolTip(), " 3");
    c.delegate.exitApplication = [] {};
    c.delegate.quit(); // ends the countdown
    EXPECT_EQ(tray->toolTip(), "Glimso is recording steps (1 so far)");
    c.menu().stepItem->trigger();
    EXPECT_EQ(tray->toolTip(), "Glimso (Ctrl+Alt+P captures an area)");
    EXPECT_EQ(tray->icon().pixmap(32).toImage(), normal);
}

TEST(AppDelegateSteps, AStepThatCannotBeWrittenFailsTheCaptureAndRecordingGoesOn)
{
    StepsController c;
    ASSERT_TRUE(c.delegate.startSteps().ok);
    const QString folder = *c.delegate.stepRecorder().folder();
    QDir(folder).removeRecursively();
    EXPECT_EQ(c.capture(), "failed: Could not write the image file. The folder no longer exists.");
    EXPECT_TRUE(c.delegate.stepRecorder().isActive());
    QDir().mkpath(folder);
    EXPECT_EQ(c.capture(), folder + "/Step 01.png");
}

TEST(AppDelegateSteps, StoppingWithoutStepsRemovesTheFolderAndAsksNothing)
{
    StepsController c;
    const StepsReply started = c.delegate.runSteps({StepsRequest::Action::start, {}});
    ASSERT_TRUE(started.ok);
    // Even with `ask` there is no question when 0 steps were recorded. The folder is checked
    // through the path in the start reply.
    const StepsReply stopped = c.delegate.runSteps({StepsRequest::Action::stop, StepsRequest::Ending::ask});
    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(stopped.steps, 0);
    EXPECT_FALSE(QFileInfo::exists(started.folder));
    EXPECT_TRUE(c.questions.empty());
    // A stop with no recording running is refused, whatever ending it names.
    EXPECT_FALSE(c.delegate.runSteps({StepsRequest::Action::stop, StepsRequest::Ending::keep}).ok);
}

TEST(AppDelegateSteps, AFailedExportSaysSoAndOpensTheFolderWithTheStepsUntouched)
{
    StepsController c;
    c.delegate.startSteps();
    const QString step = c.capture();
    const QString folder = *c.delegate.stepRecorder().folder();
    QFile replaced(step);
    replaced.open(QIODevice::WriteOnly | QIODevice::Truncate);
    replaced.write("no longer a picture");
    replaced.close();

    c.delegate.stopSteps(StepsRequest::Ending::ask);
    ASSERT_EQ(c.questions.size(), 1u);
    c.questions[0].second(StepsRequest::Ending::exportDeck);
    EXPECT_EQ(c.alerts, QStringList{"The PowerPoint export failed. The step images are in the folder."});
    // The folder opened while the alert was still up: it opens once the alert is gone.
    EXPECT_TRUE(c.viewer().opened.isEmpty());
    ASSERT_EQ(c.dismissals.size(), 1u);
    ASSERT_TRUE(c.dismissals[0]);
    c.dismissals[0]();
    EXPECT_EQ(c.viewer().opened, QStringList{folder});
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Step 01.png"});

    // From the command line the reason comes back instead.
    c.delegate.startSteps();
    c.capture();
    const StepsReply exported = c.delegate.stopSteps(StepsRequest::Ending::exportDeck);
    EXPECT_TRUE(exported.ok);
    EXPECT_EQ(slidesIn(exported.deck), 1);
    EXPECT_EQ(c.viewer().revealed, QStringList{}) << "a command is answered with the path";
}

// The dialog itself: the folder opens when the alert is closed, not while it is up.
TEST(AppDelegateSteps, AfterAFailedExportTheFolderOpensOnceTheAlertIsClosed)
{
    StepsController c(true);
    c.delegate.startSteps();
    const QString step = c.capture();
    const QString folder = *c.delegate.stepRecorder().folder();
    QFile replaced(step);
    replaced.open(QIODevice::WriteOnly | QIODevice::Truncate);
    replaced.write("no longer a picture");
    replaced.close();
    c.delegate.stopSteps(StepsRequest::Ending::ask);
    ASSERT_EQ(c.questions.size(), 1u);
    c.questions[0].second(StepsRequest::Ending::exportDeck);
    QMessageBox* alert = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowRole() == u"steps-alert") alert = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), "The PowerPoint export failed. The step images are in the folder.");
    EXPECT_TRUE(c.viewer().opened.isEmpty());
    alert->accept();
    EXPECT_EQ(c.viewer().opened, QStringList{folder});
}

TEST(AppDelegateSteps, AStepsFolderThatCannotBeMadeIsAnAlert)
{
    StepsController c;
    QFile blocker(c.saves.filePath("file"));
    blocker.open(QIODevice::WriteOnly);
    // The save folder now points at a regular file. No folder can be created below a file,
    // whatever rights the test runs with.
    c.settings->setSaveFolderPath(blocker.fileName());
    c.menu().stepItem->trigger();
    EXPECT_FALSE(c.delegate.stepRecorder().isActive());
    // Triggering a checkable action flips its mark by itself, so after a failed start the mark has
    // to be taken back.
    EXPECT_FALSE(c.menu().stepItem->isChecked());
    EXPECT_EQ(c.alerts, QStringList{"Can't create the steps folder in the save folder. Pick another one in Settings."});
}

TEST(AppDelegateSteps, SavedCapturesGoIntoTheHistoryOnlyWhenItIsOn)
{
    StepsController c;
    c.capture();
    EXPECT_TRUE(CaptureHistory::entries(CaptureHistory::folder()).isEmpty());
    c.settings->setKeepHistory(true);
    const QString saved = c.capture();
    const auto entries = CaptureHistory::entries(CaptureHistory::folder());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(glimso::test::readAll(entries.first().path), glimso::test::readAll(saved)) << "the saved PNG itself";

    // The submenu lists it on opening, and its row copies it (Alt-click: HistoryMenu's tests).
    emit c.menu().historyMenu->aboutToShow();
    const QList<QAction*> rows = c.menu().historyMenu->actions();
    ASSERT_EQ(rows.size(), 4); // the entry, a separator, Open History Folder, Clear History
    EXPECT_FALSE(rows[0]->menu());
    rows[0]->trigger();
    EXPECT_EQ(c.clipboard().current()->file, entries.first().path);
    EXPECT_TRUE(c.viewer().revealed.isEmpty());
}
