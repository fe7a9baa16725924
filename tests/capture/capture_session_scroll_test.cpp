// Scrolling captures through the whole session on the fake desktop: the joined page is
// saved like any capture; the two failures and a too small area end as they should.
#include "capture/capture_session.h"

#include "core/image.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_scrolling_page.h"
#include "platform/platform.h"
#include "scroll/page_test_support.h"
#include "selection/detector.h"
#include "settings/settings_test_support.h"

#include <QCoreApplication>
#include <cstring>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Lies inside the display at scale 1, so points and pixels are the same. Its 500 rows are fewer
// than the page's 800, which makes scrolling necessary.
const Rect kViewport(100, 50, 400, 500);
// Outside the viewport, so a pointer that was moved there and not put back is noticed.
const Point kPointerBefore{10, 10};

struct ScrollSessionTest : testing::Test {
    // TestBody is pure virtual in testing::Test. With a body here, the fixture can also be created
    // as a plain object, which the test of failures does for each case.
    void TestBody() override {}
    TempSettings temp;
    std::unique_ptr<AppSettings> settings = temp.open();
    std::unique_ptr<Platform> platform = Platform::create();
    // These casts are unchecked, so Platform::create() has to give the fake platform.
    FakeScreenService& screens = static_cast<FakeScreenService&>(*platform->screens);
    FakeInputService& input = static_cast<FakeInputService&>(*platform->input);
    FakeHotKeyService& keys = static_cast<FakeHotKeyService&>(*platform->hotKeys);
    Detector detector{*platform->windows, platform->accessibility.get(), 1};
    QTemporaryDir folder;
    QImage content = test::makePage(400, 800);
    std::unique_ptr<FakeScrollingPage> page;
    std::vector<int> progress;
    int finished = 0;

    explicit ScrollSessionTest(int perClick = 37)
    {
        settings->setSaveFolderPath(folder.path());
        settings->setPlaySound(false);
        screens.addDisplay({1, Rect(0, 0, 800, 600), 1, "A", true}, makeImage(800, 600));
        setPage(perClick);
        input.setPointer(kPointerBefore);
    }

    // `image` replaces the page of distinct rows.
    void setPage(int perClick, int rows = 800, QImage image = {})
    {
        content = image.isNull() ? test::makePage(400, rows) : image;
        page = std::make_unique<FakeScrollingPage>(screens, input, 1, kViewport, content, perClick);
    }

    // Runs one scrolling capture and returns its outcome, or nothing if none was reported in time.
    // It waits only while `finished` is 0 and does not reset it, so a fixture is good for one
    // call.
    std::optional<DirectCaptureOutcome> scroll(const Rect& region, const QString& output,
                                               const std::function<void()>& meanwhile = {})
    {
        DirectCapture request;
        request.target = DirectCapture::Target::region;
        request.region = region;
        request.scroll = true;
        request.outputPath = output;
        CaptureSession session(*platform, detector, *settings);
        std::optional<DirectCaptureOutcome> outcome;
        // The callbacks are set before the start, so that an outcome reported during captureDirect
        // itself is kept too.
        session.onOutcome = [&](const DirectCaptureOutcome& o) { outcome = o; };
        session.onFinish = [&] { ++finished; };
        session.onScrollProgress = [&](int frames) { progress.push_back(frames); };
        session.captureDirect(request);
        // Runs after the capture has started but before this function processes events, so it can
        // change the desktop under the session or set a timer for later.
        if (meanwhile) meanwhile();
        QElapsedTimer timer;
        timer.start();
        while (finished == 0 && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return outcome;
    }
};

} // namespace

TEST_F(ScrollSessionTest, SavesTheJoinedPageLikeAnyCapture)
{
    const QString path = folder.filePath("long.png");
    const auto outcome = scroll(kViewport, path);
    ASSERT_TRUE(outcome && outcome->ok) << (outcome ? outcome->error.toStdString() : "no outcome");
    EXPECT_EQ(finished, 1);
    // Brought to kImageFormat so that rows can be compared as bytes, four for each pixel.
    const QImage written = QImage(path).convertToFormat(kImageFormat);
    ASSERT_EQ(written.size(), content.size());
    // Row for row (the file carries a colour space the page image does not).
    for (int y = 0; y < content.height(); ++y)
        ASSERT_EQ(std::memcmp(written.constScanLine(y), content.constScanLine(y), std::size_t(content.width()) * 4), 0)
            << "row " << y;
    // The count rises with each frame, and a closing 0 marks the end.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(keys.escapeGrabbed());
    EXPECT_EQ(input.pointerPosition(), kPointerBefore);
}

TEST_F(ScrollSessionTest, FailuresSayWhatHappened)
{
    const QString noMatch = "The scrolled frames did not match. Pick only the scrolling content (press ↓ in the "
                            "overlay), not the whole window with its toolbar.";
    struct Case {
        const char* name;
        Rect region;
        std::function<void(ScrollSessionTest&)> meanwhile;
        QString error;
    };
    for (const Case& c : std::vector<Case>{
             {"too small", Rect(100, 50, 39, 500), {}, "A scrolling capture needs an area of at least 40 × 80 points."},
             {"frames do not match", kViewport, [](ScrollSessionTest& t) { t.setPage(600, 3000); }, noMatch},
             // One notch moves a page of distinct rows further than the area minus the
             // rows two frames must share.
             {"a notch beyond a low area", Rect(100, 50, 400, 100), [](ScrollSessionTest& t) { t.setPage(71, 3000); },
              "The scrolled frames did not match: one turn of the wheel may move the content further than this low "
              "area can follow. Pick a taller part of the scrolling content."},
             // Entries of 50 px under a notch of 71: every offset the wheel could have made
             // matches as well as the next.
             {"content that repeats", kViewport,
              [](ScrollSessionTest& t) { t.setPage(71, 3000, test::makeRepeatingPage(400, 3000, 50)); },
              "The scrolled content repeats itself, so how far it moved cannot be told. Pick an area that also "
              "shows something that does not repeat."},
             // The display goes away before the first frame.
             {"no frame", kViewport,
              [](ScrollSessionTest& t) { QTimer::singleShot(50, [&t] { t.screens.removeDisplay(1); }); },
              "Scrolling capture failed."},
         }) {
        SCOPED_TRACE(c.name);
        ScrollSessionTest t;
        const QString path = t.folder.filePath("long.png");
        const auto outcome = t.scroll(c.region, path, c.meanwhile ? [&] { c.meanwhile(t); } : std::function<void()>());
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->ok);
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_EQ(t.finished, 1);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(t.keys.escapeGrabbed());
        EXPECT_EQ(t.input.pointerPosition(), kPointerBefore);
    }
}

// A desktop that asks the user before a run: a grant, at once or later, lets the run go on
// and what it gave is let go afterwards; a refusal says so, and nothing is scrolled,
// grabbed or written.
TEST_F(ScrollSessionTest, TheDesktopsPermissionComesFirst)
{
    struct Case {
        const char* name;
        std::optional<QString> refusal;
        std::optional<int> laterMs;
    };
    for (const Case& c : std::vector<Case>{
             {"granted at once", std::nullopt, std::nullopt},
             {"granted once the user answered", std::nullopt, 200},
             {"refused", QString("the request was declined."), 200},
         }) {
        SCOPED_TRACE(c.name);
        ScrollSessionTest t;
        t.input.answerScrolling(c.refusal, c.laterMs);
        const QString path = t.folder.filePath("long.png");
        const auto outcome = t.scroll(kViewport, path);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(t.input.scrollingPrepared(), 1);
        EXPECT_EQ(t.finished, 1);
        if (c.refusal) {
            EXPECT_FALSE(outcome->ok);
            EXPECT_EQ(outcome->error, "Scrolling capture needs permission to scroll for you: the request was declined.");
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_TRUE(t.input.scrolls().empty());
            EXPECT_EQ(t.screens.captures().size(), 1u); // the freeze alone
            EXPECT_EQ(t.input.scrollingEnded(), 0);
        } else {
            EXPECT_TRUE(outcome->ok) << outcome->error.toStdString();
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_GE(t.input.scrollingEnded(), 1);
        }
        EXPECT_FALSE(t.keys.escapeGrabbed());
    }
}

// From the tray or a URL the desktop is asked before the overlay: a refusal shows no
// overlay at all.
TEST_F(ScrollSessionTest, APickAsksBeforeItsOverlay)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "granted");
        ScrollSessionTest t;
        t.input.answerScrolling(refused ? std::optional<QString>("the request was declined.") : std::nullopt, 100);
        CaptureSession session(*t.platform, t.detector, *t.settings);
        std::optional<DirectCaptureOutcome> outcome;
        session.onOutcome = [&](const DirectCaptureOutcome& o) { outcome = o; };
        session.onFinish = [&] { ++t.finished; };
        session.beginScroll();
        EXPECT_TRUE(t.screens.captures().empty()); // nothing frozen while the desktop asks
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 2000 && t.finished == 0 && t.screens.captures().empty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (refused) {
            EXPECT_EQ(t.finished, 1);
            ASSERT_TRUE(outcome);
            EXPECT_EQ(outcome->error, "Scrolling capture needs permission to scroll for you: the request was declined.");
            EXPECT_TRUE(t.screens.captures().empty());
        } else {
            EXPECT_FALSE(t.screens.captures().empty()); // frozen for the overlay, once granted
            session.cancel();
            QCoreApplication::processEvents();
            EXPECT_EQ(t.finished, 1);
            EXPECT_EQ(t.input.scrollingEnded(), 1); // given back with the cancelled pick
        }
    }
}
