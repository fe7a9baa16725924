// Captures without the overlay, on the fake platform: a script's screen, region and window,
// and the last region again. Each runs the whole road to the file, clipboard and sound.
#include "capture/capture_session.h"

#include "app/translation_test_support.h"
#include "settings/last_region.h"
#include "core/image.h"
#include "core/pixel_test_support.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_sound_service.h"
#include "platform/fake/fake_window_service.h"
#include "platform/platform.h"
#include "selection/detector.h"
#include "settings/settings_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimso;
using Kind = FakeScreenService::Capture::Kind;

namespace {

constexpr int32_t kApp = 42;
// In points; at the display's scale of 2 the window's own picture measures 200 × 120 pixels.
const Rect kWindowRect(50, 40, 100, 60);

QImage solid(int w, int h, QColor colour)
{
    QImage image = makeImage(w, h);
    image.fill(colour);
    return image;
}

// The references point into `platform` and the detector uses its services, so `platform` has to be
// declared before them and outlive them.
struct CaptureSessionTest : testing::Test {
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    std::unique_ptr<Platform> platform = Platform::create();
    // These casts are unchecked and hold only if Platform::create() gives the fake platform.
    FakeScreenService& screens = static_cast<FakeScreenService&>(*platform->screens);
    FakeWindowService& windows = static_cast<FakeWindowService&>(*platform->windows);
    FakeClipboard& clipboard = static_cast<FakeClipboard&>(*platform->clipboard);
    FakeSoundService& sounds = static_cast<FakeSoundService&>(*platform->sounds);
    Detector detector{*platform->windows, platform->accessibility.get(), 1};
    QTemporaryDir folder;
    int finished = 0;

    CaptureSessionTest()
    {
        settings->setSaveFolderPath(folder.path());
        // One display of 400 × 300 points at scale 2: red, with a blue window on it.
        screens.addDisplay({1, Rect(0, 0, 400, 300), 2, "A", true}, solid(800, 600, Qt::red));
        // The blue picture belongs to the window alone and is not painted into the red display
        // image. The colour of a result therefore tells which way it was taken: blue from the
        // window itself, red cut from the screen.
        screens.addWindow(7, kApp, kWindowRect, solid(200, 120, Qt::blue));
        WindowEntry editor = FakeWindowService::entry(7, kWindowRect, kApp, "Editor");
        // The client id differs from the entry's own id 7, so a test that makes 70 active also
        // checks the way back from client to entry.
        editor.client = 70;
        windows.setWindows({editor});
    }

    // Runs one session to its end and returns what it reported.
    std::optional<DirectCaptureOutcome> run(const std::function<void(CaptureSession&)>& start)
    {
        CaptureSession session(*platform, detector, *settings);
        std::optional<DirectCaptureOutcome> outcome;
        // Set before `start`, so that a session which reports while it is being started is heard
        // as well.
        session.onOutcome = [&](const DirectCaptureOutcome& o) { outcome = o; };
        session.onFinish = [&] { ++finished; };
        start(session);
        QElapsedTimer timer;
        timer.start();
        // `finished` is not reset here. A test that runs more than one session sets it to 0 in
        // between; otherwise this loop would end at once. The time limit turns a session that
        // never finishes into a failed check instead of a hang.
        while (finished == 0 && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // One more round handles events that were posted while finishing, with the session still
        // alive.
        QCoreApplication::processEvents();
        return outcome;
    }

    std::optional<DirectCaptureOutcome> direct(DirectCapture request)
    {
        return run([&](CaptureSession& s) { s.captureDirect(request); });
    }

    // Counts captures taken from a window itself rather than from a display. The fake keeps its
    // list across sessions, so a test with two runs sees the sum of both.
    int windowCaptures() const
    {
        int n = 0;
        for (const auto& c : screens.captures()) n += c.kind == Kind::window;
        return n;
    }
};

// The target stays as DirectCapture sets it, so this relies on a screen being the default. Without
// an output path the settings decide where the file goes.
DirectCapture screen(int index, std::optional<QString> output = std::nullopt)
{
    DirectCapture r;
    r.screen = index;
    r.outputPath = std::move(output);
    return r;
}

DirectCapture region(Rect rect)
{
    DirectCapture r;
    r.target = DirectCapture::Target::region;
    r.region = rect;
    return r;
}

} // namespace

TEST_F(CaptureSessionTest, AScreenGoesToTheGivenFileTheClipboardAndTheSound)
{
    // The folder "shots" does not exist yet, so saving has to create it.
    const QString path = folder.filePath("shots/screen.jpg");
    const auto outcome = direct(screen(0, path));
    ASSERT_TRUE(outcome && outcome->ok) << (outcome ? outcome->error.toStdString() : "no outcome");
    EXPECT_EQ(outcome->path, path);
    EXPECT_EQ(finished, 1);

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg"); // the extension chooses the format
    const QImage written = reader.read();
    ASSERT_EQ(written.size(), QSize(800, 600));
    // JPEG is lossy, hence a wider tolerance than the 2 used elsewhere. Pixel 20,20 is point
    // 10,10, well away from the window.
    test::expectColourNear(written, 20, 20, Qt::red, 8);
    ASSERT_TRUE(clipboard.current());
    EXPECT_EQ(clipboard.current()->image.size(), QSize(800, 600));
    EXPECT_EQ(sounds.played(), QStringList{"capture"});
    // The -o file replaces the save folder's template for this capture only.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(CaptureSessionTest, ARegionIsCroppedAtTheDisplayScaleIntoTheSaveFolder)
{
    settings->setPlaySound(false);
    // The region reaches over part of the window, yet it is cut from the display, so no window
    // capture is counted. Its 100 × 50 points become 200 × 100 pixels at scale 2.
    const auto outcome = direct(region(Rect(10, 20, 100, 50)));
    ASSERT_TRUE(outcome && outcome->ok);
    EXPECT_TRUE(outcome->path.startsWith(folder.path() + "/")) << outcome->path.toStdString();
    EXPECT_EQ(QImage(outcome->path).size(), QSize(200, 100));
    EXPECT_TRUE(sounds.played().isEmpty());
    EXPECT_EQ(windowCaptures(), 0);
}

TEST_F(CaptureSessionTest, TheActiveWindowIsTakenCleanlyFromItself)
{
    windows.setActiveWindow(70); // the window manager names the client window
    // Carries no id or rectangle: the active window alone decides what is captured.
    DirectCapture request;
    request.target = DirectCapture::Target::window;
    const auto outcome = direct(request);
    ASSERT_TRUE(outcome && outcome->ok) << outcome->error.toStdString();
    const QImage written(outcome->path);
    ASSERT_EQ(written.size(), QSize(200, 120));
    test::expectColourNear(written, 100, 60, Qt::blue, 2);
    EXPECT_EQ(windowCaptures(), 1);
    // The app's name is required only if the template in force asks for it with {app}.
    EXPECT_TRUE(QFileInfo(outcome->path).fileName().contains("Editor")
                || !settings->fileNameTemplate().contains("{app}"));
}

TEST_F(CaptureSessionTest, RefusalsReportAMessageAndWriteNothing)
{
    DirectCapture window;
    window.target = DirectCapture::Target::window; // no active window
    DirectCapture last;
    last.target = DirectCapture::Target::last; // nothing stored yet
    // One fixture serves all the rows, so the checks after the loop cover them together. The only
    // display has index 0, which puts screen 3 out of range, and /proc accepts no new folders, so
    // the last save must fail.
    struct Case {
        const char* name;
        DirectCapture request;
        const char* message;
    } cases[] = {
        {"screen out of range", screen(3), "no screen 3"},
        {"region off every display", region(Rect(900, 900, 10, 10)), "not on any display"},
        {"no active window", window, "No window is active"},
        {"no last region", last, "No region has been captured yet"},
        {"unwritable file", screen(0, QString("/proc/glimso-test/shot.png")), ""},
    };
    for (const Case& c : cases) {
        // run() waits only while this is 0, and the check below expects exactly one finish for
        // each row.
        finished = 0;
        const auto outcome = direct(c.request);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->ok) << c.name;
        EXPECT_FALSE(outcome->error.isEmpty()) << c.name;
        EXPECT_TRUE(outcome->error.contains(c.message)) << c.name << ": " << outcome->error.toStdString();
        EXPECT_EQ(finished, 1) << c.name;
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{});
    // This includes the unwritable file: when saving to the given path fails, the picture is not
    // copied either.
    EXPECT_TRUE(clipboard.writes().isEmpty());
}

// An interactive failure is one "Capture failed" alert, which ends the session when it is
// dismissed, and goes with the session when the session goes first.
TEST_F(CaptureSessionTest, TheFailureAlertEndsTheSessionAndDoesNotOutliveIt)
{
    const auto openAlerts = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowRole() == u"capture-failed";
        return n;
    };
    {
        CaptureSession session(*platform, detector, *settings);
        session.onFinish = [&] { ++finished; };
        session.captureDirect(screen(3));
        QCoreApplication::processEvents();
        EXPECT_EQ(openAlerts(), 1);
        EXPECT_EQ(finished, 0); // until the alert is dismissed
        session.cancel();
        EXPECT_EQ(openAlerts(), 0);
        EXPECT_EQ(finished, 1);
    }
    {
        CaptureSession session(*platform, detector, *settings);
        session.captureDirect(screen(3));
        QCoreApplication::processEvents();
        EXPECT_EQ(openAlerts(), 1);
    }
    EXPECT_EQ(openAlerts(), 0);
}

// "Yakalama başarısız oldu" was cut in the title bar of so small an alert: the title is
// the name, "Capture failed" the text.
TEST_F(CaptureSessionTest, TheFailureAlertHasAShortTitleAndSaysWhatFailedInItsText)
{
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        InterfaceLanguage interface(QString::fromLatin1(language));
        CaptureSession session(*platform, detector, *settings);
        session.captureDirect(screen(3));
        QCoreApplication::processEvents();
        QMessageBox* alert = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowRole() == u"capture-failed") alert = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), CaptureSession::tr("Capture failed"));
        EXPECT_EQ(alert->windowTitle(), "Glimso");
        QFont bold = alert->font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(alert->windowTitle()), alert->width() / 2);
        session.cancel();
    }
}

TEST_F(CaptureSessionTest, ARefusedCopyIsAFailureOnlyWithoutAFile)
{
    clipboard.setRefusing(true);
    // The order matters: the pass without a file expects an empty folder and no sound so far, and
    // the pass after it expects exactly one of each.
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        settings->setSaveToFile(toFile);
        finished = 0;
        const auto outcome = direct(region(Rect(10, 20, 100, 50)));
        ASSERT_TRUE(outcome);
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        EXPECT_EQ(files.size(), toFile ? 1 : 0);
        if (toFile) {
            EXPECT_TRUE(outcome->ok) << outcome->error.toStdString();
            // The reported path has to be the very file found in the folder.
            EXPECT_EQ(outcome->path, folder.filePath(files.value(0)));
            EXPECT_EQ(sounds.played(), QStringList{"capture"});
        } else {
            EXPECT_FALSE(outcome->ok);
            EXPECT_EQ(outcome->error, "The screenshot could not be copied to the clipboard.");
            EXPECT_TRUE(sounds.played().isEmpty());
        }
    }
}

TEST_F(CaptureSessionTest, RecaptureUsesTheSameWindowOnlyWhileItStaysPut)
{
    // A region that lies wholly inside window 7, stored with the place the window had at the time.
    // recapture() compares that place with the present one to choose between the window and the
    // screen.
    LastRegion stored;
    stored.rect = Rect(60, 50, 40, 20);
    stored.windowID = 7;
    stored.windowRect = kWindowRect;
    stored.app = "Editor";
    stored.store(*settings);
    const QByteArray before = stored.toJson();

    auto outcome = run([&](CaptureSession& s) { s.recapture(stored); });
    ASSERT_TRUE(outcome && outcome->ok);
    EXPECT_EQ(windowCaptures(), 1);
    // Blue shows that the picture came from the window itself.
    test::expectColourNear(QImage(outcome->path), 10, 10, Qt::blue, 2);
    EXPECT_EQ(LastRegion::load(*settings)->toJson(), before); // not stored again

    // The window moved by one point: the old place is cut from the fresh screen instead.
    WindowEntry moved = FakeWindowService::entry(7, Rect(51, 40, 100, 60), kApp, "Editor");
    windows.setWindows({moved});
    finished = 0;
    outcome = run([&](CaptureSession& s) { s.recapture(stored); });
    ASSERT_TRUE(outcome && outcome->ok);
    // Still 1 from the first run, so this one captured no window.
    EXPECT_EQ(windowCaptures(), 1);
    const QImage frozen(outcome->path);
    // The stored 40 × 20 points at scale 2; the region stays where it was and does not follow the
    // window.
    EXPECT_EQ(frozen.size(), QSize(80, 40));
    test::expectColourNear(frozen, 10, 10, Qt::red, 2);
}
