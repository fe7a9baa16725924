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

const Point kPointerBefore{700, 20};

struct Outcome {
    bool finished = false;
    std::optional<QImage> image;
    bool noOverlap = false;
    int frames = 0;
};

// A fresh fake desktop: displays, pointer, wheel and keys.
struct Desk {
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

    FrozenDisplay display(double scale = 1) const
    {
        return {1, Rect(0, 0, 800, 600), QImage(int(800 * scale), int(600 * scale), kImageFormat)};
    }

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
        if (!outcome.finished) loop.exec();
        outcome.noOverlap = capture.noOverlap();
        return outcome;
    }

    ScrollCapture::Services services() { return {screens, input, keys}; }

    // Whatever the outcome: Esc is given back and the pointer is where it was.
    void expectGivenBack(const Point& centre)
    {
        EXPECT_FALSE(keys.escapeGrabbed());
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
        EXPECT_TRUE(d.keys.escapeGrabbed());
        EXPECT_EQ(d.input.pointerPosition(), Rect(100, 50, 400, 500).center());
    } // during the first wait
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
