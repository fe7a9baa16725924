// The controller's capture commands on the fake platform: recapture without a stored
// region beeps, and a scripted capture always gets an answer.
#include "app/app_delegate_test_support.h"
#include "onboarding/onboarding_window.h"
#include "app/idle_memory.h"
#include "settings/last_region.h"
#include "core/image.h"
#include "platform/fake/fake_capture_access.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_text_recognizer.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_sound_service.h"

#include "selection/overlay_shelf.h"
#include "selection/overlay_window.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace glimso;

namespace {

// The shared controller with one green 300 × 200 display and a throw-away save folder.
struct CaptureController : Controller {
    // The cast is unchecked, so it holds only while the controller's platform is built from the
    // fakes. The base Controller is constructed before this member, so `platform` already exists
    // when the reference is bound.
    FakeSoundService& sounds = static_cast<FakeSoundService&>(*platform->sounds);
    // The directory is deleted with this struct, and as a derived member it goes before the base
    // Controller does. Tests must therefore look at saved files while their controller is still
    // alive.
    QTemporaryDir folder;

    // The save folder is redirected before a test can ask for a capture, so files without an
    // explicit path land in the temporary directory. The display's rectangle and its image are
    // both 300 by 200, so a region of 50 by 40 is expected to come out as 50 by 40 pixels.
    CaptureController()
    {
        settings->setSaveFolderPath(folder.path());
        QImage image = makeImage(300, 200);
        image.fill(Qt::green);
        static_cast<FakeScreenService&>(*platform->screens).addDisplay({1, Rect(0, 0, 300, 200), 1, "A", true}, image);
    }
};

} // namespace

TEST(AppDelegateCapture, RecaptureWithoutAStoredRegionOnlyBeeps)
{
    // Two ways of having no usable region: no value at all, and bytes that are not JSON. Each gets
    // its own controller, so the list of sounds played starts empty both times.
    for (const QByteArray stored : {QByteArray(), QByteArray("{not json")}) {
        CaptureController c;
        // For the empty case the setting is left untouched instead of being stored as an empty
        // value, so the first pass covers a key this test never wrote.
        if (!stored.isEmpty()) c.settings->store(SettingsKeys::lastRegion, stored);
        c.delegate.recaptureLast();
        // The whole list is compared, so a second beep or an added capture sound would fail as
        // well.
        EXPECT_EQ(c.sounds.played(), QStringList{"beep"});
        EXPECT_FALSE(c.delegate.sessionRunning());
    }
}

TEST(AppDelegateCapture, RecaptureOfAStoredRegionSavesItWithoutStoringItAgain)
{
    CaptureController c;
    LastRegion region;
    region.rect = Rect(10, 10, 50, 40);
    region.store(*c.settings);
    c.delegate.recaptureLast();
    // Checked without running the event loop: the session counts as running as soon as
    // recaptureLast returns, and this is what makes the second call below one made during a
    // session.
    EXPECT_TRUE(c.delegate.sessionRunning());
    c.delegate.recaptureLast(); // ignored while the first runs
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    // The file name is chosen by the controller, so the folder is listed to find it. Exactly one
    // entry also shows that the second recapture left no file of its own.
    const QStringList files = QDir(c.folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImage(c.folder.filePath(files.first())).size(), QSize(50, 40));
    EXPECT_EQ(LastRegion::load(*c.settings), region);
}

TEST(AppDelegateCapture, ScriptedCapturesWaitTheirTurnAndRunInOrder)
{
    CaptureController c;
    QStringList answered;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        DirectCapture request;
        request.outputPath = c.folder.filePath(name);
        // A failed capture puts its error text in the list in place of a file name, so the
        // comparison below shows the reason as well as the order.
        c.delegate.captureDirect(request, [&answered](const DirectCaptureOutcome& o) {
            answered << (o.ok ? QFileInfo(o.path).fileName() : o.error);
        });
    }
    // All three requests were made before the event loop is pumped here, so the later ones had to
    // queue behind the first.
    ASSERT_TRUE(pumpUntil([&] { return answered.size() == 3; }, 10000));
    EXPECT_EQ(answered, (QStringList{"a.png", "b.png", "c.png"}));
    // The request names no region, and the result is the whole 300 by 200 display.
    EXPECT_EQ(QImage(c.folder.filePath("c.png")).size(), QSize(300, 200));
}

TEST(AppDelegateCapture, TheQueueIsBoundedAndQuittingAnswersEveryWaitingCapture)
{
    CaptureController c;
    int exits = 0;
    // Replaces the real exit with a counter, so quitting can be observed without ending the test
    // process.
    c.delegate.exitApplication = [&exits] { ++exits; };
    // One slot for each request, sized up front so that answers can be written by index in any
    // order. With the limit of 64 that the message below names, there are 67: 0 runs, 1 to 64
    // wait, 65 is refused and 66 is in its delay.
    std::vector<DirectCaptureOutcome> answers(AppDelegate::kMaxQueuedCaptures + 3);
    std::vector<bool> answered(answers.size(), false);
    auto ask = [&](std::size_t i, int delaySeconds) {
        DirectCapture request;
        request.outputPath = c.folder.filePath(QStringLiteral("%1.png").arg(i));
        request.delaySeconds = delaySeconds;
        // `i` is captured by value because it is a parameter of `ask` and is gone when a later
        // answer arrives. The two vectors are captured by reference and outlive the calls.
        c.delegate.captureDirect(request, [&, i](const DirectCaptureOutcome& o) {
            answers[i] = o;
            answered[i] = true;
        });
    };
    // One runs, kMaxQueuedCaptures wait, one more is refused at once, one is in its delay.
    for (std::size_t i = 0; i < AppDelegate::kMaxQueuedCaptures + 2; ++i) ask(i, 0);
    // Asked for when the queue is already full, yet not refused: a capture still in its delay does
    // not need a place in the queue, and its answer comes from quitting below.
    ask(AppDelegate::kMaxQueuedCaptures + 2, 5);
    const std::size_t refused = AppDelegate::kMaxQueuedCaptures + 1;
    // No event loop has run since the requests, so the refusal must have been delivered inside
    // captureDirect itself.
    ASSERT_TRUE(answered[refused]);
    EXPECT_EQ(answers[refused].error, "Too many captures are waiting (64). Try again when they are done.");

    c.delegate.quit();
    // Starts at 1 because request 0 is the one in progress. The others, the delayed one included,
    // must have been answered before quit returned, as nothing is pumped in between.
    for (std::size_t i = 1; i < answers.size(); ++i) {
        if (i == refused) continue;
        ASSERT_TRUE(answered[i]) << i;
        EXPECT_EQ(answers[i].error, "Glimso is quitting.") << i;
    }
    // The capture in progress is finished, whole, before Glimso exits.
    EXPECT_EQ(exits, 0);
    ASSERT_TRUE(pumpUntil([&] { return exits > 0; }, 10000));
    ASSERT_TRUE(answered[0]);
    EXPECT_TRUE(answers[0].ok) << answers[0].error.toStdString();
    EXPECT_EQ(QImage(answers[0].path).size(), QSize(300, 200));
    // Hidden files are listed too, so a leftover temporary file with a dot name would fail the
    // check along with any file written for a waiting capture.
    EXPECT_EQ(QDir(c.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"0.png"});

    bool late = false;
    // Once quitting has begun a new request is still answered, within the call. `late` becomes
    // true only for a failure with exactly this reason, so a missing answer and a wrong one both
    // fail.
    c.delegate.captureDirect(DirectCapture{}, [&late](const DirectCaptureOutcome& o) {
        late = !o.ok && o.error == "Glimso is quitting.";
    });
    EXPECT_TRUE(late);
}

TEST(AppDelegateCapture, QuittingEndsAPickAsEscWouldAndExits)
{
    CaptureController c;
    int exits = 0;
    c.delegate.exitApplication = [&exits] { ++exits; };
    // The two flags are text and scroll, as the table in TheOverlayKnowsWhatThePickIsFor shows;
    // with both false this is an ordinary image pick.
    c.delegate.startCapture(false, false);
    ASSERT_TRUE(c.delegate.sessionRunning());
    c.delegate.quit();
    ASSERT_TRUE(pumpUntil([&] { return exits > 0; }, 10000));
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_TRUE(QDir(c.folder.path()).isEmpty());
    c.delegate.startCapture(false, false);
    // A started session is visible at once, as the assertion before quit relies on, so this check
    // needs no pumping to be meaningful.
    EXPECT_FALSE(c.delegate.sessionRunning()) << "nothing starts once quitting";
}

TEST(AppDelegateCapture, CaptureBuffersAreGivenBackOnceCapturesStopComing)
{
    CaptureController c;
    auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
    // 50 ms keeps the test short; the waits below allow 10 seconds, so a slow machine delays the
    // result without failing it.
    c.delegate.idleMemory().setIdleMs(50);
    // Short of memory: nothing is kept past the idle time.
    c.delegate.idleMemory().readMemory = [] { return MemoryState{8ull << 30, 100ull << 20, 0.0}; };
    bool answered = false;
    DirectCapture request;
    request.outputPath = c.folder.filePath("a.png");
    c.delegate.captureDirect(request, [&answered](const DirectCaptureOutcome&) { answered = true; });
    ASSERT_TRUE(pumpUntil([&] { return answered; }, 10000));
    // Under the low memory reading above, 100 MiB beside 8 GiB, the buffers go straight to
    // release, hence one release and no parks.
    EXPECT_TRUE(pumpUntil([&] { return screens.buffersReleased() == 1; }, 10000));
    EXPECT_EQ(c.delegate.idleMemory().releases(), 1);
    EXPECT_EQ(c.delegate.idleMemory().parks(), 0);

    // With memory to spare the buffers are parked first, the pick's overlays wait on the
    // shelf for the next pick, and all goes once the idle lasts long enough.
    c.delegate.idleMemory().readMemory = [] { return MemoryState{8ull << 30, 6ull << 30, 0.0}; };
    // The release time is well above the 50 ms idle time and the 50 ms check interval. That leaves
    // a stretch in which the parked state can be seen before the release follows; bringing the
    // values close together would make the checks below race.
    c.delegate.idleMemory().setReleaseAfterMs(400);
    c.delegate.idleMemory().setCheckMs(50);
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    QImage whole = makeImage(g.width(), g.height());
    whole.fill(Qt::blue);
    screens.addDisplay({2, Rect(g.x(), g.y(), g.width(), g.height()), 1, "B", false}, whole);
    c.delegate.startCapture(false, false);
    OverlayWindow* shown = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<OverlayWindow*>(w); o && o->isVisible()) shown = o;
        return shown != nullptr;
    }, 10000));
    QTest::keyClick(shown, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    // The shelf is reached through shared() and not through the controller, so what it holds must
    // be gone again by the end, as the last line checks.
    EXPECT_FALSE(OverlayShelf::shared().empty());
    EXPECT_TRUE(pumpUntil([&] { return screens.buffersParked() == 1; }, 10000));
    // The count still stands at 1 from the first half of the test. It has to be read right after
    // the parking is seen, before the longer idle time raises it to 2.
    EXPECT_EQ(c.delegate.idleMemory().releases(), 1) << "parked, not released";
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.idleMemory().releases() == 2; }, 10000));
    EXPECT_EQ(screens.buffersReleased(), 2);
    EXPECT_TRUE(OverlayShelf::shared().empty());
}

TEST(AppDelegateCapture, WithoutScreenAccessTheOnboardingWindowComesInsteadOfACapture)
{
    CaptureController c;
    static_cast<FakeCaptureAccess&>(*c.platform->captureAccess).allowed = false;
    // Without a stored region recaptureLast beeps, as the first test shows. Storing one makes the
    // missing screen access the only reason left for not capturing, and lets the empty sound list
    // below mean something.
    LastRegion region;
    region.rect = Rect(10, 10, 50, 40);
    region.store(*c.settings);
    c.delegate.startCapture(false, false);
    c.delegate.recaptureLast();
    EXPECT_FALSE(c.delegate.sessionRunning());
    ASSERT_TRUE(c.delegate.onboardingWindow());
    EXPECT_TRUE(c.delegate.onboardingWindow()->isVisible());
    EXPECT_TRUE(c.notices.isEmpty());
    EXPECT_TRUE(c.sounds.played().isEmpty());
}

namespace {

// A display the size of the test's screen, so that a pick shows its overlay.
void addScreenDisplay(CaptureController& c)
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    QImage whole = makeImage(g.width(), g.height());
    whole.fill(Qt::white);
    // Display 7 is added beside the fixture's display 1, which stays as it is.
    static_cast<FakeScreenService&>(*c.platform->screens)
        .addDisplay({7, Rect(g.x(), g.y(), g.width(), g.height()), 1, "S", false}, whole);
}

// Returns the first visible overlay, or null. Visibility has to be tested because overlays of
// earlier picks can still exist on the shelf after their session has ended.
OverlayWindow* shownOverlay()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<OverlayWindow*>(w); o && o->isVisible()) return o;
    return nullptr;
}

// The default size suits the paragraph tests: with a height of 20, lines placed 24 apart leave a
// gap of 4, which is within the one line height that OCRText::paragraph allows.
RecognizedLine line(const char* text, double x, double y, double w = 200, double h = 20)
{
    return {QString::fromUtf8(text), Rect(x, y, w, h), {}};
}

} // namespace

// The overlay's hint line says what the pick is for: an image, text or a scrolling capture.
TEST(AppDelegateCapture, TheOverlayKnowsWhatThePickIsFor)
{
    CaptureController c;
    addScreenDisplay(c);
    const struct {
        bool text, scroll;
        PickMode mode;
    } rows[] = {{false, false, PickMode::image}, {true, false, PickMode::text}, {false, true, PickMode::scroll}};
    // Iterating by reference matters: the failure message computes the row's index as `&row -
    // rows`, which is only valid for an element of the array itself.
    for (const auto& row : rows) {
        c.delegate.startCapture(row.text, row.scroll);
        OverlayWindow* overlay = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (overlay = shownOverlay()) != nullptr; }, 10000));
        EXPECT_EQ(overlay->model().inputs().mode, row.mode) << int(&row - rows);
        QTest::keyClick(overlay, Qt::Key_Escape);
        // The next startCapture would be refused while this session runs, so each row waits for
        // the end of its own pick.
        ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    }
}

// A text pick clicked on one paragraph copies that paragraph; one with no text beeps
// whatever the sound setting and leaves the clipboard alone; one whose recognizer cannot
// start, or whose text the clipboard does not take, fails with its reason. No file in any
// case.
TEST(AppDelegateCapture, TextPicksCopyTheParagraphUnderTheClickOrBeep)
{
    CaptureController c;
    addScreenDisplay(c);
    auto& recognizer = static_cast<FakeTextRecognizer&>(*c.platform->textRecognizer);
    auto& clipboard = static_cast<FakeClipboard&>(*c.platform->clipboard);
    // Two paragraphs by OCRText::paragraph's rule. The lines cover y 20 to 40, 44 to 64, 120 to
    // 140 and 144 to 164. Gaps of 4 join the lines of a pair, while the gap of 56 between the
    // pairs exceeds the line height of 20 and separates them.
    recognizer.setLines({line("First paragraph", 20, 20), line("goes on here", 20, 44),
                         line("Second paragraph", 20, 120), line("ends here", 20, 144)});

    auto pickAt = [&](QPoint point, bool fails = false) {
        c.delegate.startCapture(true, false);
        OverlayWindow* overlay = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (overlay = shownOverlay()) != nullptr; }, 10000));
        if (!overlay) return;
        QTest::mouseMove(overlay, point);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, point);
        // A pick expected to fail is left running here, because an alert is in the way;
        // failureAlert closes it and then waits for the session to end.
        if (!fails) EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    };

    c.settings->setPlaySound(true);
    // y 150 falls in "ends here" (144 to 164). Growing up adds "Second paragraph", then stops at
    // the gap of 56. The midlines, 130 and 154, are 24 apart, more than half a line height, so
    // join puts them on separate rows.
    pickAt(QPoint(60, 150));
    ASSERT_TRUE(clipboard.current());
    EXPECT_EQ(clipboard.current()->text, "Second paragraph\nends here");
    EXPECT_EQ(c.sounds.played(), QStringList{"capture"});
    EXPECT_GE(recognizer.warmUps(), 1) << "the engine starts while the user aims";

    // T in an ordinary pick: the paragraph under the pointer; after a drawn rectangle, all
    // of its text.
    auto pressT = [&](QPoint point, std::optional<QPoint> dragFrom) {
        c.delegate.startCapture(false, false);
        OverlayWindow* overlay = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (overlay = shownOverlay()) != nullptr; }, 10000));
        if (dragFrom) {
            QTest::mousePress(overlay, Qt::LeftButton, {}, *dragFrom);
            QTest::mouseMove(overlay, point);
            // A move sent by hand with the left button among the held ones and no button as its
            // cause, as a drag produces, so the overlay sees the rectangle being drawn.
            QMouseEvent move(QEvent::MouseMove, QPointF(point), overlay->mapToGlobal(QPointF(point)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(overlay, &move);
        } else {
            QTest::mouseMove(overlay, point);
        }
        // No button release was sent, so after a drag the key arrives while the rectangle is still
        // being drawn.
        QTest::keyClick(overlay, Qt::Key_T);
        EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    };
    pressT(QPoint(60, 30), std::nullopt);
    EXPECT_EQ(clipboard.current()->text, "First paragraph\ngoes on here");
    // The rectangle from (5, 5) to (60, 150) touches all four lines. Its end point alone would
    // give only the second paragraph, so the full text shows that the rectangle decides and not
    // the pointer.
    pressT(QPoint(60, 150), QPoint(5, 5)); // ends over the second paragraph
    EXPECT_EQ(clipboard.current()->text, "First paragraph\ngoes on here\nSecond paragraph\nends here");
    EXPECT_TRUE(QDir(c.folder.path()).isEmpty()) << "text captures write no file";

    c.settings->setPlaySound(false);
    recognizer.setLines({});
    pickAt(QPoint(60, 150));
    // The three writes are the click and the two T picks above; the empty pick added none.
    EXPECT_EQ(clipboard.writes().size(), 3) << "no text leaves the clipboard alone";
    // The list is cumulative over the test. The beep is there although the sound setting was
    // switched off just before.
    EXPECT_EQ(c.sounds.played(), (QStringList{"capture", "capture", "capture", "beep"}));

    auto failureAlert = [&] {
        QString alert;
        EXPECT_TRUE(pumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && alert.isEmpty()) {
                    // The text is copied before the box is closed, and the `alert.isEmpty()` test
                    // above keeps a further box from replacing it.
                    alert = box->informativeText();
                    box->done(QMessageBox::Ok);
                }
            return !alert.isEmpty();
        }, 10000));
        // Closing the box lets the failed capture finish; the next startCapture depends on the
        // session being over.
        EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
        return alert;
    };
    // A copy that did not land is not passed off as one: no capture sound, an alert.
    c.settings->setPlaySound(true);
    recognizer.setLines({line("Third paragraph", 20, 120)});
    clipboard.setRefusing(true);
    pickAt(QPoint(60, 130), true);
    EXPECT_EQ(failureAlert(), "The text could not be put on the clipboard.");
    // Still the three capture sounds and the beep. The setting is on again, so a copy taken for a
    // success would have added a fifth.
    EXPECT_EQ(c.sounds.played().size(), 4);
    // The clipboard works again, so the next failure can only come from the recognizer.
    clipboard.setRefusing(false);

    recognizer.failToStart(QStringLiteral("install tesseract-ocr-eng"));
    pickAt(QPoint(60, 150), true);
    const QString alert = failureAlert();
    EXPECT_TRUE(alert.contains("install tesseract-ocr-eng")) << alert.toStdString();
    // Neither failed pick counts as a write, so the number is unchanged since the third successful
    // copy.
    EXPECT_EQ(clipboard.writes().size(), 3);
    EXPECT_TRUE(QDir(c.folder.path()).isEmpty());
}

// With automatic redaction on and no way to read the text, a capture is refused rather
// than saved unredacted.
TEST(AppDelegateCapture, RedactionWithoutARecognizerRefusesTheCapture)
{
    CaptureController c;
    c.settings->setAutoRedact(true);
    static_cast<FakeTextRecognizer&>(*c.platform->textRecognizer).failToStart(QStringLiteral("no engine"));
    std::optional<DirectCaptureOutcome> outcome;
    DirectCapture request;
    request.outputPath = c.folder.filePath("a.png");
    c.delegate.captureDirect(request, [&outcome](const DirectCaptureOutcome& o) { outcome = o; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }, 10000));
    EXPECT_FALSE(outcome->ok);
    // Only the fixed beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(outcome->error.startsWith("Automatic redaction is on, but text recognition is not available: "))
        << outcome->error.toStdString();
    EXPECT_TRUE(QDir(c.folder.path()).isEmpty());
}

// Recognition that takes a while shows on the tray. A capture asked for meanwhile was
// queued, and its overlay opened unasked once the text came: the user's command is refused
// while a capture runs, as at any other moment of it.
TEST(AppDelegateCapture, SlowRecognitionShowsBusyAndACaptureAskedMeanwhileIsRefused)
{
    CaptureController c;
    addScreenDisplay(c);
    auto& recognizer = static_cast<FakeTextRecognizer&>(*c.platform->textRecognizer);
    // Atomic because the script spins on it while the test thread goes on pumping events and later
    // sets it. Recognition must run on another thread for this test to finish at all.
    std::atomic<bool> release{false};
    recognizer.setScript([&](const QImage&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::vector<RecognizedLine>{line("Slow words", 10, 10)};
    });
    c.delegate.startCapture(true, false);
    OverlayWindow* overlay = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (overlay = shownOverlay()) != nullptr; }, 10000));
    // The point (20, 15) lies in the scripted line, which covers x 10 to 210 and y 10 to 30, so
    // there is a paragraph to copy.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_TRUE(pumpUntil([&] { return c.delegate.showsBusy(); }, 5000));
    c.delegate.startCapture(true, false); // a second press while the first is read
    c.delegate.recaptureLast();
    EXPECT_FALSE(shownOverlay());
    release = true;
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.showsBusy(); }, 5000));
    // Read without further pumping, so the text must be on the clipboard by the time the busy
    // state ends.
    EXPECT_EQ(static_cast<FakeClipboard&>(*c.platform->clipboard).current()->text, "Slow words");
    EXPECT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 5000));
    // Nothing starts afterwards (a waiting capture started from the queue at once).
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_FALSE(shownOverlay());
}

// A scripted capture asked for while the user picks waits behind the pick, and its command
// is told so at once; one whose command has gone meanwhile is dropped, so the Esc that
// ends the pick writes nothing and leaves the clipboard alone, while one still waited for
// is taken.
TEST(AppDelegateCapture, ACaptureBehindThePickIsToldSoAndDroppedWhenItsCommandHasGone)
{
    CaptureController c;
    addScreenDisplay(c);
    auto& clipboard = static_cast<FakeClipboard&>(*c.platform->clipboard);
    c.delegate.startCapture(false, false);
    OverlayWindow* overlay = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (overlay = shownOverlay()) != nullptr; }, 10000));

    // Stands for the command that asked for a capture: whether it still waits, what it was told
    // and the answer it got. The callbacks keep pointers to these locals, so both objects have to
    // stay in place for the whole test.
    struct Command {
        QString file;
        bool waits = true;
        QList<bool> told;
        std::optional<DirectCaptureOutcome> outcome;
    } gone{c.folder.filePath("gone.png")}, waiting{c.folder.filePath("waiting.png")};
    for (Command* command : {&gone, &waiting}) {
        DirectCapture request;
        request.target = DirectCapture::Target::region;
        request.region = Rect(0, 0, 40, 30);
        request.outputPath = command->file;
        CaptureReply::Caller caller;
        // A function and not a fixed value, so that clearing `waits` later changes what the
        // controller learns when it asks.
        caller.waits = [command] { return command->waits; };
        caller.behindScreen = [command](bool behind) {
            // Records changes only: notices of true, true, false leave true, false. The
            // expectations therefore do not depend on how often the controller repeats itself.
            if (command->told.isEmpty() || command->told.last() != behind) command->told << behind;
        };
        c.delegate.captureDirect(request, CaptureReply([command](const DirectCaptureOutcome& o) { command->outcome = o; },
                                                       std::move(caller)));
        EXPECT_EQ(command->told, QList<bool>{true}) << "told at once";
    }
    // The flag is cleared and the check is run while the pick is still up, so the dropping is
    // settled before Esc gives the queue its turn.
    gone.waits = false;
    c.delegate.dropCapturesWithoutCaller();

    QTest::keyClick(overlay, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return waiting.outcome.has_value(); }, 10000));
    EXPECT_TRUE(waiting.outcome->ok) << waiting.outcome->error.toStdString();
    EXPECT_EQ(waiting.told, (QList<bool>{true, false})) << "no longer behind once its turn came";
    ASSERT_TRUE(pumpUntil([&] { return !c.delegate.sessionRunning(); }, 10000));
    // A dropped capture gets no answer at all, unlike those cut off by quitting, since nobody is
    // left to receive it.
    EXPECT_FALSE(gone.outcome);
    EXPECT_FALSE(QFileInfo::exists(gone.file));
    EXPECT_TRUE(QFileInfo::exists(waiting.file));
    EXPECT_EQ(clipboard.writes().size(), 1) << "only the capture still waited for was copied";
}

TEST(AppDelegateCapture, WhileTheDesktopAsksTheUserGlimsoKeepsAnsweringAndQuitsAtOnce)
{
    CaptureController c;
    auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
    int exits = 0;
    c.delegate.exitApplication = [&exits] { ++exits; };
    c.delegate.applicationDidFinishLaunching();
    // As GNOME's portal with no answer stored: its dialog waits for the user.
    screens.holdCaptures(CaptureWait::user);
    c.delegate.startCapture(false, false);
    ASSERT_TRUE(c.delegate.sessionRunning());
    // Already true when startCapture returns, before any event is processed, so the tooltip and
    // the notice can be checked at once.
    EXPECT_TRUE(c.delegate.waitsForPermission());
    EXPECT_EQ(c.delegate.statusItem()->toolTip(), "Glimso\n" + AppDelegate::waitingForPermissionText());
    EXPECT_TRUE(c.notices.contains(AppDelegate::waitingForPermissionText())) << "no tray here: a notice says it";

    // The event loop runs meanwhile: commands and timers are served while the grab waits.
    bool served = false;
    QTimer::singleShot(0, &c.delegate, [&served] { served = true; });
    // Both conditions are needed: the timer shows that events are served, the held count that the
    // grab is really waiting at that time.
    ASSERT_TRUE(pumpUntil([&] { return served && screens.capturesHeld() == 1; }, 3000));
    c.delegate.showSettings();
    ASSERT_NE(c.delegate.settingsWindow(), nullptr);
    EXPECT_EQ(screens.capturesHeld(), 1) << "still waiting for the user";

    // A second capture while the user is asked starts nothing: no second dialog.
    c.delegate.startCapture(false, false);
    c.delegate.recaptureLast();
    // The fake lists one capture, the first; neither of the two refused commands reached the
    // screen service.
    EXPECT_EQ(screens.captures().size(), 1u);

    // Quitting gives the wait up at once and exits.
    c.delegate.quit();
    // Stop, permission state and tooltip are checked before the loop runs again, so quit must do
    // all three itself. Only the exit and the end of the held grab are waited for.
    EXPECT_EQ(screens.stopsHeard(), 1);
    EXPECT_FALSE(c.delegate.waitsForPermission());
    EXPECT_EQ(c.delegate.statusItem()->toolTip(), "Glimso (Ctrl+Alt+P captures an area)");
    ASSERT_TRUE(pumpUntil([&] { return exits > 0; }, 3000));
    EXPECT_FALSE(c.delegate.sessionRunning());
    EXPECT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 0; }, 3000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no alert";
    EXPECT_TRUE(QDir(c.folder.path()).isEmpty());
}

TEST(AppDelegateCapture, AScriptedCaptureWaitsForTheDesktopWithoutHoldingGlimsoUp)
{
    // The same wait ends in two ways, by the desktop answering and by quitting, each with a fresh
    // controller.
    for (const bool quitMeanwhile : {false, true}) {
        CaptureController c;
        auto& screens = static_cast<FakeScreenService&>(*c.platform->screens);
        int exits = 0;
        c.delegate.exitApplication = [&exits] { ++exits; };
        screens.holdCaptures(CaptureWait::desktop);
        std::optional<DirectCaptureOutcome> outcome;
        DirectCapture request;
        request.outputPath = c.folder.filePath("a.png");
        c.delegate.captureDirect(request, [&outcome](const DirectCaptureOutcome& o) { outcome = o; });
        ASSERT_TRUE(pumpUntil([&] { return screens.capturesHeld() == 1; }, 3000));
        EXPECT_FALSE(outcome.has_value());
        EXPECT_FALSE(c.delegate.waitsForPermission()) << "the desktop asks nobody";
        EXPECT_TRUE(c.notices.isEmpty());
        if (quitMeanwhile) {
            c.delegate.quit();
            // Quitting answers within the call. A grab held by the desktop is given up, with its
            // own error text, whereas the capture in progress in the queue test is finished first.
            ASSERT_TRUE(outcome.has_value());
            EXPECT_FALSE(outcome->ok);
            EXPECT_EQ(outcome->error, "The capture was given up.");
            ASSERT_TRUE(pumpUntil([&] { return exits > 0; }, 3000));
            EXPECT_TRUE(QDir(c.folder.path()).isEmpty());
        } else {
            // Lets the held grab go on; the picture must then be complete, so the wait costs time
            // but no content.
            screens.releaseCaptures();
            ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }, 10000));
            EXPECT_TRUE(outcome->ok) << outcome->error.toStdString();
            EXPECT_EQ(QImage(c.folder.filePath("a.png")).size(), QSize(300, 200));
        }
    }
}
