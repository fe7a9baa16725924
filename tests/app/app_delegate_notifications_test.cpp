// The notification after each capture, with its setting on, through the controller on the
// fake platform: what it says for a saved, a copied, a step and a text capture, and what
// its actions do. None with the setting off, none for a failed capture.
#include "app/app_delegate_test_support.h"
#include "core/image.h"
#include "platform/fake/fake_file_viewer.h"
#include "platform/fake/fake_notification_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_text_recognizer.h"
#include "selection/overlay_window.h"
#include "steps/capture_history.h"
#include "steps/step_recorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// A controller with notifications on, one blue 300 × 200 display, and the editor replaced by a
// list of the paths it was asked to open.
struct NotifyingController : Controller {
    QTemporaryDir folder;
    QStringList edited;

    NotifyingController()
    {
        settings->setSaveFolderPath(folder.path());
        settings->setShowNotification(true);
        QImage image = makeImage(300, 200);
        image.fill(Qt::blue);
        static_cast<FakeScreenService&>(*platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
        delegate.openEditorHook = [this](const QString& path) { edited << path; };
        // The history folder is not part of this fixture's temporary folder, so entries of earlier
        // tests are cleared for the tests that count them.
        QDir(CaptureHistory::folder()).removeRecursively();
    }
    ~NotifyingController() { delegate.stepRecorder().stop(); } // the recorder is shared

    FakeNotificationService& server() { return static_cast<FakeNotificationService&>(*platform->notifications); }
    FakeFileViewer& viewer() { return static_cast<FakeFileViewer&>(*platform->fileViewer); }

    // A scripted capture of the whole display: its outcome.
    DirectCaptureOutcome capture(const std::optional<QString>& output = std::nullopt)
    {
        std::optional<DirectCaptureOutcome> outcome;
        DirectCapture request;
        request.outputPath = output;
        delegate.captureDirect(request, [&](const DirectCaptureOutcome& o) { outcome = o; });
        // Waits for the end of the session too, because the tests read the notifications right
        // after this returns and may start another capture at once.
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value() && !delegate.sessionRunning(); }, 10000));
        // Without an answer the caller gets a failed outcome, so its check of `ok` fails instead
        // of an empty optional being read.
        return outcome.value_or(DirectCaptureOutcome::failed("no answer"));
    }
};

// Keeps the order of the actions and leaves out their labels, so the tests do not depend on the
// wording of the buttons.
QStringList keys(const NotificationService::Notification& n)
{
    QStringList k;
    for (const auto& [key, label] : n.actions) k << key;
    return k;
}

} // namespace

TEST(AppDelegateNotifications, ASavedCaptureNamesItsFileAndItsActionsOpenEditOrShowIt)
{
    NotifyingController c;
    // Undoes what the fixture's constructor switched on.
    c.settings->setShowNotification(false);
    ASSERT_TRUE(c.capture().ok);
    EXPECT_TRUE(c.server().shown.empty()) << "off by default, and off means none";

    c.settings->setShowNotification(true);
    const DirectCaptureOutcome saved = c.capture();
    ASSERT_TRUE(saved.ok);
    ASSERT_EQ(c.server().shown.size(), 1u);
    const auto& n = c.server().shown[0].notification;
    EXPECT_EQ(n.summary, "Capture saved and copied");
    EXPECT_EQ(n.body, QFileInfo(saved.path).fileName());
    // 300 × 200 shrunk to a width of 256 gives a height of 200 × 256 / 300 = 170.67, cut to 170.
    // The pixel checked next is the middle of that.
    EXPECT_EQ(n.image.size(), QSize(256, 170)); // a thumbnail
    EXPECT_EQ(n.image.pixelColor(128, 85), QColor(Qt::blue));
    EXPECT_EQ(keys(n), (QStringList{"default", "open", "edit", "show"}));

    // "edit" and "default", the click on the notification itself, both lead to the editor, hence
    // the same path twice.
    c.server().invoke(0, "edit");
    c.server().invoke(0, "default");
    EXPECT_EQ(c.edited, (QStringList{saved.path, saved.path}));
    c.server().invoke(0, "show");
    EXPECT_EQ(c.viewer().revealed, QStringList{saved.path});
    c.server().invoke(0, "open");
    EXPECT_EQ(c.openedUrls, QList<QUrl>{QUrl::fromLocalFile(saved.path)});

    // A server without actions gets none; a failed capture tells nothing (its alert does).
    c.server().capabilities = {"body"};
    // The capabilities changed between two captures of one controller, so they must be looked up
    // anew and not remembered from the first notification.
    c.capture();
    ASSERT_EQ(c.server().shown.size(), 2u);
    EXPECT_TRUE(c.server().shown[1].notification.actions.isEmpty());
    // A plain file stands where the output path needs a folder, so "file/x.png" cannot be written,
    // whatever rights the user running the test has.
    QFile notAFolder(c.folder.filePath("file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    EXPECT_FALSE(c.capture(c.folder.filePath("file/x.png")).ok);
    EXPECT_EQ(c.server().shown.size(), 2u);
}

// Only copied: the size instead of a file name, and actions only on a history copy.
TEST(AppDelegateNotifications, ACopiedCaptureActsOnItsHistoryCopyIfAny)
{
    for (const bool keepHistory : {false, true}) {
        NotifyingController c;
        c.settings->setSaveToFile(false);
        c.settings->setKeepHistory(keepHistory);
        ASSERT_TRUE(c.capture().ok);
        ASSERT_EQ(c.server().shown.size(), 1u);
        const auto& n = c.server().shown[0].notification;
        EXPECT_EQ(n.summary, "Capture copied to the clipboard");
        EXPECT_EQ(n.body, "300 × 200 pixels");
        // With neither a saved file nor a history copy there is nothing to open, edit or show.
        if (!keepHistory) {
            EXPECT_TRUE(n.actions.isEmpty());
            continue;
        }
        const auto entries = CaptureHistory::entries(CaptureHistory::folder());
        // The fixture emptied the history, so the single entry must be this capture's copy.
        ASSERT_EQ(entries.size(), 1);
        c.server().invoke(0, "show");
        EXPECT_EQ(c.viewer().revealed, QStringList{entries[0].path});
    }
}

TEST(AppDelegateNotifications, AStepNamesItsFile)
{
    NotifyingController c;
    ASSERT_TRUE(c.delegate.startSteps().ok);
    const DirectCaptureOutcome step = c.capture();
    ASSERT_TRUE(step.ok);
    ASSERT_EQ(c.server().shown.size(), 1u);
    EXPECT_EQ(c.server().shown[0].notification.summary, "Step recorded");
    EXPECT_EQ(c.server().shown[0].notification.body, "Step 01.png");
    // The action works on the step's own file in the recording's folder.
    c.server().invoke(0, "edit");
    EXPECT_EQ(c.edited, QStringList{step.path});
}

TEST(AppDelegateNotifications, ATextCaptureShowsTheFirstLineOfTheCopiedText)
{
    NotifyingController c;
    // The overlay is a real widget driven by Qt mouse events, so the fake display takes the
    // position and size of Qt's primary screen.
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    static_cast<FakeScreenService&>(*c.platform->screens)
        .addDisplay({7, Rect(g.x(), g.y(), g.width(), g.height()), 1, "S", false}, makeImage(g.width(), g.height()));
    // The first line covers x 20 to 220 and y 20 to 40, the second starts at y 44. The click at
    // (60, 30) below therefore falls inside the first box only.
    static_cast<FakeTextRecognizer&>(*c.platform->textRecognizer)
        .setLines({{"Invoice 2024-17", Rect(20, 20, 200, 20), {}}, {"Total due: 120 EUR", Rect(20, 44, 200, 20), {}}});
    // An interactive capture has no callback here, so the test follows it from outside: first
    // until the overlay is visible, then until the session has ended.
    c.delegate.startCapture(true, false);
    OverlayWindow* overlay = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<OverlayWindow*>(w); o && o->isVisible()) overlay = o;
        return overlay != nullptr;
    }, 10000));
    QTest::mouseMove(overlay, QPoint(60, 30));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(60, 30));
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    ASSERT_EQ(c.server().shown.size(), 1u);
    const auto& n = c.server().shown[0].notification;
    EXPECT_EQ(n.summary, "Text copied to the clipboard");
    EXPECT_EQ(n.body, "Invoice 2024-17");
    EXPECT_TRUE(n.image.isNull());
    EXPECT_TRUE(n.actions.isEmpty());
}
