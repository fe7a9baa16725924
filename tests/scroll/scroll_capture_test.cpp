// The scroll driver on the fake desktop: a page that moves a known number of pixels per
// wheel notch, can end, hang or close.
#include "scroll/scroll_capture.h"

#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_input_service.h"
#include "platform/fake/fake_screen_service.h"
#include "platform/fake/fake_scrolling_page.h"
#include "scroll/page_test_support.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Lies above every area the tests pick (they start at y = 50), so a pointer left at an area's
// centre can't pass for one that was put back.
const Point kPointerBefore{700, 20};

// What one run left behind. `frames` is the last count given to onFrame and stays 0 when no frame
// was stored; an empty `image` means that the run ended with nothing.
struct Outcome {
    bool finished = false;
    std::optional<QImage> image;
    bool noOverlap = false;
    int frames = 0;
};

// A fresh fake desktop: displays, pointer, wheel and keys.
struct Desk {
    // Members are destroyed in reverse order, so the page, built on `screens` and `input`, goes
    // before them. Keep it declared after both.
    FakeScreenService screens;
    FakeInputService input;
    FakeHotKeyService keys;
    std::unique_ptr<FakeScrollingPage> page;
    QImage content;

    // A display of 800 × 600 points at `scale` showing `pageRows` rows of a page through
    // `viewport`, moved `perClick` pixels a notch.
    // `page` replaces the page of distinct rows.
    void setUpPage(const Rect& viewport, int pageRows, int perClick, double scale = 1, QImage page = {})
    {
        screens.addDisplay({1, Rect(0, 0, 800, 600), scale, "A", true},
                           QImage(int(800 * scale), int(600 * scale), kImageFormat));
        content = page.isNull() ? test::makePage(int(viewport.width() * scale), pageRows) : page;
        this->page = std::make_unique<FakeScrollingPage>(screens, input, 1, viewport, content, perClick);
        input.setPointer(kPointerBefore);
    }

    // The frozen picture has the display's size in pixels, but its pixels are never filled in, so
    // no expectation may rest on them.
    FrozenDisplay display(double scale = 1) const
    {
        return {1, Rect(0, 0, 800, 600), QImage(int(800 * scale), int(600 * scale), kImageFormat)};
    }

    // Runs a capture to its end and returns what it reported. Takes over onFrame, so a test that
    // has to act at a certain frame sets up its own loop instead.
    Outcome run(ScrollCapture& capture)
    {
        Outcome outcome;
        QEventLoop loop;
        capture.onFrame = [&](int frames) { outcome.frames = frames; };
        capture.run([&](std::optional<QImage> image) {
            outcome.finished = true;
            outcome.image = std::move(image);
            loop.quit();
        });
        // A callback that came from within capture.run() has already called quit() on a loop that
        // wasn't running, which has no effect; exec() would then never return.
        if (!outcome.finished) loop.exec();
        outcome.noOverlap = capture.noOverlap();
        return outcome;
    }

    // A capture destroyed in mid-run still gives back Esc and the pointer through these services,
    // so a test declares its Desk before the capture.
    ScrollCapture::Services services() { return {screens, input, keys}; }

    // Whatever the outcome: Esc is given back and the pointer is where it was.
    void expectGivenBack(const Point& centre)
    {
        EXPECT_FALSE(keys.escapeGrabbed());
        // Guards front() below. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(input.warps().empty());
        EXPECT_EQ(input.warps().front(), centre);
        EXPECT_EQ(input.pointerPosition(), kPointerBefore);
    }
};

std::vector<int> clicksOf(const FakeInputService& input)
{
    std::vector<int> clicks;
    for (const auto& s : input.scrolls()) clicks.push_back(s.clicks);
    return clicks;
}

} // namespace

TEST(ScrollCaptureSteps, StepsAndNotches)
{
    EXPECT_EQ(ScrollCapture::stepPoints(500), 300);
    EXPECT_EQ(ScrollCapture::stepPoints(50), 40);
    EXPECT_EQ(ScrollCapture::stepPoints(81.9), 49);
    EXPECT_EQ(ScrollCapture::clicksFor(37.5, 600, 960), 16);
    EXPECT_EQ(ScrollCapture::clicksFor(37.5, 48, 40), 1);   // never fewer than one
    EXPECT_EQ(ScrollCapture::clicksFor(100, 600, 450), 4);  // kept within the overlap
    EXPECT_EQ(ScrollCapture::clicksFor(0, 600, 960), 1);
    // Notches plus a pixel of rounding each (two at scale 2), and one more.
    EXPECT_EQ(ScrollCapture::reachOf(2, 71, 1), 145);
    EXPECT_EQ(ScrollCapture::reachOf(1, 37.5, 2), 42);
    // Kept below one repetition of the content, down to one notch.
    EXPECT_EQ(ScrollCapture::clicksWithin(8, 37, 1, std::nullopt), 8);
    EXPECT_EQ(ScrollCapture::clicksWithin(8, 37, 1, 150), 3);
    EXPECT_EQ(ScrollCapture::clicksWithin(8, 71, 1, 150), 2);
    EXPECT_EQ(ScrollCapture::clicksWithin(8, 71, 1, 60), 1);
}

// The first scroll, one notch, measures it; later ones take as many notches as make about 0.6
// of the area. The page is joined row for row, at scale 1 and 2 and partly off the display.
TEST(ScrollCapture, CalibratesThenJoinsThePageToItsEnd)
{
    struct Case {
        const char* name;
        Rect viewport;
        Rect area; // what is picked
        double scale;
        int perClick;
        std::vector<int> firstClicks;
    };
    for (const Case& c : std::vector<Case>{
             {"scale 1", Rect(100, 50, 400, 500), Rect(100, 50, 400, 500), 1, 37, {1, 8, 8}},
             {"scale 2", Rect(100, 50, 400, 250), Rect(100, 50, 400, 250), 2, 38, {1, 8, 8}},
             {"partly off the d.display", Rect(500, 50, 400, 500), Rect(500, 50, 400, 500), 1, 50, {1, 6, 6}},
         }) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.setUpPage(c.viewport, 2000, c.perClick, c.scale);
        ScrollCapture capture(c.area, d.display(c.scale), d.services());
        capture.waitMs = 0;
        const Outcome out = d.run(capture);
        ASSERT_TRUE(out.image);
        EXPECT_FALSE(out.noOverlap);
        const int shownWidth = int(std::min(c.area.maxX(), 800.0) - c.area.minX()) * int(c.scale);
        EXPECT_EQ(*out.image, d.content.copy(0, 0, shownWidth, 2000));
        const std::vector<int> clicks = clicksOf(d.input);
        ASSERT_GE(clicks.size(), c.firstClicks.size());
        EXPECT_EQ(std::vector<int>(clicks.begin(), clicks.begin() + long(c.firstClicks.size())), c.firstClicks);
        EXPECT_EQ(d.input.scrolls().front().at, c.area.center());
        d.expectGivenBack(c.area.center());
    }
}

TEST(ScrollCapture, EscDuringTheThirdWaitJoinsThreeFrames)
{
    Desk d;
    d.setUpPage(Rect(100, 50, 400, 500), 5000, 37);
    ScrollCapture capture(Rect(100, 50, 400, 500), d.display(), d.services());
    capture.waitMs = 60;
    Outcome out;
    QEventLoop loop;
    capture.onFrame = [&](int frames) {
        out.frames = frames;
        if (frames == 3) QTimer::singleShot(20, [&] { EXPECT_TRUE(d.keys.pressEscape()); });
    };
    capture.run([&](std::optional<QImage> image) {
        out.image = std::move(image);
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(out.image);
    EXPECT_EQ(out.frames, 3);
    EXPECT_EQ(d.screens.captures().size(), 3u); // no fourth grab
    EXPECT_EQ(*out.image, d.content.copy(0, 0, 400, 500 + 37 + 296));
    d.expectGivenBack(Rect(100, 50, 400, 500).center());
}

TEST(ScrollCapture, StopsAfterThirtyFrames)
{
    Desk d;
    d.setUpPage(Rect(100, 50, 400, 500), 20000, 37);
    ScrollCapture capture(Rect(100, 50, 400, 500), d.display(), d.services());
    capture.waitMs = 0;
    const Outcome out = d.run(capture);
    ASSERT_TRUE(out.image);
    EXPECT_EQ(out.frames, 30);
    EXPECT_EQ(d.screens.captures().size(), 30u);
    EXPECT_EQ(out.image->height(), 500 + 37 + 28 * 296); // 29 offsets
    EXPECT_EQ(*out.image, d.content.copy(0, 0, 400, out.image->height()));
    d.expectGivenBack(Rect(100, 50, 400, 500).center());
}

// What the d.page does after the n-th frame decides how the d.run ends.
TEST(ScrollCapture, EndsWithWhatItHas)
{
    enum class Then { nothing, close, hang };
    struct Case {
        const char* name;
        int pageRows;
        int perClick;
        Then then;
        int afterFrame;
        int frames;     // in the result
        bool noOverlap;
    };
    for (const Case& c : std::vector<Case>{
             {"already at its end", 500, 37, Then::nothing, 0, 1, false},
             {"first notch beyond the overlap", 3000, 470, Then::nothing, 0, 1, true},
             {"window closes after the first frame", 3000, 37, Then::close, 1, 1, true},
             {"window closes after the third frame", 3000, 37, Then::close, 3, 3, false},
             {"application hangs after the second frame", 3000, 37, Then::hang, 2, 2, false},
         }) {
        SCOPED_TRACE(c.name);
        Desk d;
        d.setUpPage(Rect(100, 50, 400, 500), c.pageRows, c.perClick);
        ScrollCapture capture(Rect(100, 50, 400, 500), d.display(), d.services());
        capture.waitMs = 0;
        Outcome out;
        QEventLoop loop;
        capture.onFrame = [&](int frames) {
            out.frames = frames;
            if (frames != c.afterFrame) return;
            if (c.then == Then::close) d.page->close();
            if (c.then == Then::hang) d.page->hang();
        };
        capture.run([&](std::optional<QImage> image) {
            out.image = std::move(image);
            loop.quit();
        });
        loop.exec();
        ASSERT_TRUE(out.image);
        EXPECT_EQ(out.frames, c.frames);
        EXPECT_EQ(capture.noOverlap(), c.noOverlap);
        const std::vector<int> offsets{37, 296, 296};
        int height = 500;
        for (int k = 1; k < c.frames; ++k) height += offsets[std::size_t(k - 1)];
        EXPECT_EQ(*out.image, d.content.copy(0, 0, 400, height));
        d.expectGivenBack(Rect(100, 50, 400, 500).center());
    }
}

TEST(ScrollCapture, NoFrameGivesNothing)
{
    Desk d;
    d.setUpPage(Rect(100, 50, 400, 500), 3000, 37);
    d.screens.setFailure(QStringLiteral("denied"));
    d.keys.holdEscapeByOtherApplication(true); // the d.run goes on without Esc
    ScrollCapture capture(Rect(100, 50, 400, 500), d.display(), d.services());
    const Outcome out = d.run(capture);
    EXPECT_TRUE(out.finished);
    EXPECT_FALSE(out.image);
    // A failed grab is told apart from frames that don't match: no image, yet no missing overlap
    // either.
    EXPECT_FALSE(out.noOverlap);
    EXPECT_TRUE(d.input.scrolls().empty());
    d.expectGivenBack(Rect(100, 50, 400, 500).center());
}

TEST(ScrollCapture, DestroyedDuringARunGivesBackEscAndThePointer)
{
    Desk d;
    d.setUpPage(Rect(100, 50, 400, 500), 3000, 37);
    bool finished = false;
    {
        ScrollCapture capture(Rect(100, 50, 400, 500), d.display(), d.services());
        capture.run([&](std::optional<QImage>) { finished = true; });
        // Both are in place as soon as run() returns, before any event is processed; otherwise the
        // check after the block would prove nothing.
        EXPECT_TRUE(d.keys.escapeGrabbed());
        EXPECT_EQ(d.input.pointerPosition(), Rect(100, 50, 400, 500).center());
    } // during the first wait
    // Gives events left behind by the destroyed capture a chance to run; `finished` lives outside
    // the block so that a late callback would show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
    d.expectGivenBack(Rect(100, 50, 400, 500).center());
}

// A list of identical entries matches itself every entry: the match nearest the wheel's
// reach is taken only when no other lies within what the notches sent can move, and the
// run gives up rather than join a guess.
TEST(ScrollCapture, RepeatingRowsAreJoinedOnlyWhereTheWheelLeavesOneMatch)
{
    struct Case {
        const char* name;
        int period;
        int perClick;
        bool joined; // else: nothing, and the run says the content repeats
    };
    for (const Case& c : std::vector<Case>{
             {"entries of 150 px, notch of 71 px", 150, 71, true},
             {"entries of 150 px, notch of 37 px", 150, 37, true},
             {"entries of 50 px, notch of 71 px", 50, 71, false},
             {"entries of 60 px, notch of 37 px", 60, 37, false},
         }) {
        SCOPED_TRACE(c.name);
        Desk d;
        const Rect area(100, 50, 400, 500);
        d.setUpPage(area, 3000, c.perClick, 1, test::makeRepeatingPage(400, 3000, c.period));
        ScrollCapture capture(area, d.display(), d.services());
        capture.waitMs = 0;
        const Outcome out = d.run(capture);
        if (c.joined) {
            ASSERT_TRUE(out.image);
            EXPECT_FALSE(capture.repeats());
            // The whole list, row for row: no entry lost, none twice.
            EXPECT_EQ(*out.image, d.content);
        } else {
            EXPECT_TRUE(capture.repeats());
            EXPECT_EQ(d.input.scrolls().size(), 1u); // one notch, then no more
        }
        d.expectGivenBack(area.center());
    }
}

// Terminal lines that differ only in a number look alike in 64 samples a row: whole-line
// shifts must still count as movement, and be told apart from one another.
TEST(ScrollCapture, LinesThatDifferOnlyInACounterAreFollowedToTheEnd)
{
    Desk d;
    const Rect area(100, 50, 400, 500);
    d.setUpPage(area, 2000, 48, 1, test::makeCounterPage(400, 2000, 16));
    ScrollCapture capture(area, d.display(), d.services());
    capture.waitMs = 0;
    const Outcome out = d.run(capture);
    ASSERT_TRUE(out.image);
    EXPECT_FALSE(out.noOverlap);
    EXPECT_EQ(out.image->height(), 2000) << out.frames << " frames, " << testing::PrintToString(clicksOf(d.input));
    EXPECT_EQ(*out.image, d.content);
    d.expectGivenBack(area.center());
}

TEST(ScrollCaptureSteps, DistancesInPoints)
{
    // A sixteenth of the step first, within a sixteenth of the room at the scale.
    EXPECT_EQ(ScrollCapture::firstPoints(300, 460, 1), 18);
    EXPECT_EQ(ScrollCapture::firstPoints(300, 460, 2), 14);
    EXPECT_EQ(ScrollCapture::firstPoints(48, 40, 1), 2);
    EXPECT_EQ(ScrollCapture::firstPoints(1, 40, 1), 1);
    // Exactly the step where a point moves a pixel; kept within the room.
    EXPECT_EQ(ScrollCapture::pointsFor(1, 300, 460), 300);
    EXPECT_EQ(ScrollCapture::pointsFor(2, 600, 960), 300);
    EXPECT_EQ(ScrollCapture::pointsFor(2.85, 300, 460), 105);
    EXPECT_EQ(ScrollCapture::pointsFor(3, 900, 460), 153);
    EXPECT_EQ(ScrollCapture::pointsFor(0, 300, 460), 1);
    // A quarter more, and a pixel or two.
    EXPECT_EQ(ScrollCapture::pointsReach(100, 1, 1), 127);
    EXPECT_EQ(ScrollCapture::pointsReach(300, 2, 2), 754);
    // Below one repetition, down to one point.
    EXPECT_EQ(ScrollCapture::pointsWithin(300, 1, 1, std::nullopt), 300);
    EXPECT_EQ(ScrollCapture::pointsWithin(300, 1, 1, 150), 117);
    EXPECT_LT(ScrollCapture::pointsReach(117, 1, 1), 150);
    EXPECT_GE(ScrollCapture::pointsReach(118, 1, 1), 150);
    EXPECT_EQ(ScrollCapture::pointsWithin(50, 1, 1, 150), 50);
    EXPECT_EQ(ScrollCapture::pointsWithin(300, 3, 1, 4), 1);
}

TEST(ScrollCaptureSteps, ThePointerWaitsBesideTheArea)
{
    const Rect display(0, 0, 800, 600);
    const Rect area(100, 50, 400, 500);
    struct Case {
        const char* name;
        Rect area;
        std::optional<Point> pointer;
        std::optional<Point> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"where it was, away from the area", area, Point{700, 20}, Point{700, 20}},
             {"where it was, on another display", area, Point{-300, 20}, Point{-300, 20}},
             {"on the area: right of it", area, Point{300, 300}, Point{564, 300}},
             {"too near the area: right of it", area, Point{530, 300}, Point{564, 300}},
             {"unknown: right of it", area, std::nullopt, Point{564, 300}},
             {"no room right: left of it", Rect(300, 50, 480, 500), std::nullopt, Point{236, 300}},
             {"no room beside: below", Rect(0, 0, 800, 400), std::nullopt, Point{400, 464}},
             {"no room below: above", Rect(0, 200, 800, 400), std::nullopt, Point{400, 136}},
             {"no room at all", display, Point{10, 10}, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollCapture::parkingPlace(c.area, display, c.pointer), c.expected);
    }
}

std::vector<double> pointsOf(const FakeInputService& input)
{
    std::vector<double> points;
    for (const auto& s : input.scrolls()) points.push_back(s.points);
    return points;
}

// Where the desktop scrolls by points, the first scroll asks for a sixteenth of the step, and
// the later ones for what moves 0.6 of the area: the step itself where a point moves a
// point, less where the application multiplies. The page is joined row for row.
TEST(ScrollCapture, ScrollsByPointsAndJoinsThePageToItsEnd)
{
    struct Case {
        const char* name;
        double scale;
        double pixelsPerPoint;
        int lineRows;
        std::vector<double> firstPoints;
    };
    for (const Case& c : std::vector<Case>{
             {"a point a pixel", 1, 1, 1, {18, 300, 300, 300}},
             {"scale 2", 2, 2, 1, {18, 300, 300, 300}},
             {"a terminal that multiplies by 3 and moves by lines", 1, 3, 19, {18, 142, 97}},
             {"a Qt scroll area, 6 pixels a point", 1, 6, 1, {18, 50, 50}},
             {"a tall GTK 3 view, 10.4 pixels a point", 1, 10.4, 1, {18, 29, 29}},
             {"an application that makes half of it", 1, 0.5, 1, {18, 600, 600}},
         }) {
        SCOPED_TRACE(c.name);
        Desk d;
        const Rect area(100, 50, 400, 500);
        d.input.setScrollsByPoints(true);
        d.setUpPage(area, 5000, 0, c.scale);
        d.page->scrollByPoints(c.pixelsPerPoint, c.lineRows);
        ScrollCapture capture(area, d.display(c.scale), d.services());
        capture.waitMs = 0;
        const Outcome out = d.run(capture);
        ASSERT_TRUE(out.image);
        EXPECT_FALSE(out.noOverlap);
        EXPECT_TRUE(d.input.scrolls().front().clicks == 0);
        const std::vector<double> points = pointsOf(d.input);
        ASSERT_GE(points.size(), c.firstPoints.size());
        EXPECT_EQ(std::vector<double>(points.begin(), points.begin() + long(c.firstPoints.size())), c.firstPoints);
        // To the page's end, or 30 frames of it.
        EXPECT_EQ(*out.image, d.content.copy(0, 0, d.content.width(), out.image->height()));
        EXPECT_TRUE(out.frames == 30 || out.image->height() == 5000) << out.frames << " frames";
        d.expectGivenBack(area.center());
    }
}

TEST(ScrollCapture, ByPointsEscAfterTwoStepsKeepsTwoFramesAndAPageAtItsEndOne)
{
    const Rect area(100, 50, 400, 500);
    {
        SCOPED_TRACE("Esc after two steps");
        Desk d;
        d.input.setScrollsByPoints(true);
        d.setUpPage(area, 5000, 0);
        d.page->scrollByPoints(1);
        ScrollCapture capture(area, d.display(), d.services());
        capture.waitMs = 60;
        Outcome out;
        QEventLoop loop;
        capture.onFrame = [&](int frames) {
            out.frames = frames;
            if (frames == 2) QTimer::singleShot(20, [&] { EXPECT_TRUE(d.keys.pressEscape()); });
        };
        capture.run([&](std::optional<QImage> image) {
            out.image = std::move(image);
            loop.quit();
        });
        loop.exec();
        ASSERT_TRUE(out.image);
        EXPECT_EQ(out.frames, 2);
        EXPECT_EQ(d.screens.captures().size(), 2u);
        EXPECT_EQ(*out.image, d.content.copy(0, 0, 400, 500 + 18));
        d.expectGivenBack(area.center());
    }
    {
        SCOPED_TRACE("at its end");
        Desk d;
        d.input.setScrollsByPoints(true);
        d.setUpPage(area, 500, 0);
        d.page->scrollByPoints(1);
        ScrollCapture capture(area, d.display(), d.services());
        capture.waitMs = 0;
        const Outcome out = d.run(capture);
        ASSERT_TRUE(out.image);
        EXPECT_FALSE(out.noOverlap);
        EXPECT_EQ(out.frames, 1);
        EXPECT_EQ(*out.image, d.content);
        d.expectGivenBack(area.center());
    }
}

// Where the desktop draws the pointer into its pictures, the pointer waits beside the area
// while they are taken and visits the centre only to scroll: none of it is in the page.
TEST(ScrollCapture, ThePointerStaysOutOfThePictures)
{
    Desk d;
    const Rect area(100, 50, 400, 500);
    d.input.setScrollsByPoints(true);
    d.input.setPointerShowsInPictures(true);
    d.setUpPage(area, 2000, 0);
    d.page->scrollByPoints(1);
    d.page->showPointer();
    d.input.setPointer(area.center()); // where the pick left it
    ScrollCapture capture(area, d.display(), d.services());
    capture.waitMs = 0;
    const Outcome out = d.run(capture);
    ASSERT_TRUE(out.image);
    EXPECT_EQ(*out.image, d.content);
    for (const auto& s : d.input.scrolls()) EXPECT_EQ(s.at, area.center());
    const Point parked{564, 300};
    ASSERT_FALSE(d.input.warps().empty());
    EXPECT_EQ(d.input.warps().front(), parked);
    EXPECT_EQ(d.input.warps().size(), d.input.scrolls().size() + 2); // once a scroll, and back at the end
    EXPECT_EQ(d.input.pointerPosition(), area.center());
    EXPECT_FALSE(d.keys.escapeGrabbed());
}
