#include "capture/pipeline.h"
#include "capture/scaling.h"
#include "core/image.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

// An opaque capture with a pattern that pixelation and blurring visibly change.
QImage capture(int w, int h)
{
    QImage image = makeImage(w, h);
    image.fill(QColor(200, 210, 220));
    QPainter p(&image);
    for (int x = 0; x < w; x += 4) p.fillRect(x, 0, 2, h, QColor(20, 20, 20));
    return image;
}

PipelineSettings allOff() { return PipelineSettings{}; }

int gray(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

} // namespace

TEST(Pipeline, OutputSizes)
{
    const struct { QSize in; double scale; OutputScale out; qint64 maxWidth; QSize expected; } cases[] = {
        {{1000, 600}, 2, OutputScale::native, 0, {1000, 600}},
        {{1000, 600}, 2, OutputScale::x1, 0, {500, 300}},
        {{1000, 600}, 2, OutputScale::x2, 0, {1000, 600}},
        {{1000, 600}, 1, OutputScale::x2, 0, {1000, 600}},  // never enlarged
        {{1000, 600}, 1, OutputScale::native, 800, {800, 480}},
        {{1000, 600}, 1, OutputScale::native, 1200, {1000, 600}},
        {{1000, 600}, 2, OutputScale::x1, 400, {400, 240}},
        {{1000, 600}, 0.005, OutputScale::x1, 0, {1000, 600}}, // a scale near 0 means no change
        {{1, 1}, 4, OutputScale::x1, 0, {1, 1}},             // 0.25 rounds to 0, raised to 1
        {{3, 5}, 2, OutputScale::x1, 0, {2, 3}},             // 1.5 and 2.5 round away from zero
        {{1000, 1}, 1, OutputScale::native, 10, {10, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pipeline::outputSize(c.in, c.scale, c.out, c.maxWidth), c.expected)
            << c.in.width() << "x" << c.in.height() << " s=" << c.scale << " max=" << c.maxWidth;
}

TEST(Pipeline, FocusInPixels)
{
    // A 2x capture of (100, 50, 400, 300) points is 800 × 600 pixels.
    EXPECT_EQ(Pipeline::focusInPixels({800, 600}, Rect(100, 50, 400, 300), Rect(110.25, 60, 50, 20)),
              Rect(20, 20, 101, 40));
    EXPECT_EQ(Pipeline::focusInPixels({800, 600}, Rect(), Rect(1, 1, 5, 5)), std::nullopt);
}

TEST(Pipeline, WithEverythingOffTheImageComesBackItself)
{
    const QImage in = capture(300, 200);
    const QImage out = Pipeline::process(in, {2, Rect(0, 0, 150, 100), Rect(10, 10, 20, 20)}, allOff());
    EXPECT_EQ(out.cacheKey(), in.cacheKey());
    EXPECT_EQ(Scaling::resize(in, in.size()).cacheKey(), in.cacheKey());
}

TEST(Pipeline, RedactionBlursTheReportedBoxesFirst)
{
    const QImage in = capture(400, 200);
    int calls = 0;
    const SensitiveBoxes finder = [&](const QImage& image) {
        ++calls;
        EXPECT_EQ(image.size(), QSize(400, 200)); // full resolution, before anything else
        return SensitiveSearch{{Rect(40, 40, 120, 40)}, {}};
    };
    PipelineSettings settings = allOff();
    settings.outputScale = OutputScale::x1;
    EXPECT_EQ(Pipeline::process(in, {2, Rect(0, 0, 200, 100), {}}, settings, finder).size(), QSize(200, 100));
    EXPECT_EQ(calls, 0); // redaction off: no text search at all

    settings.autoRedact = true;
    settings.outputScale = OutputScale::native;
    const QImage out = Pipeline::process(in, {1, Rect(0, 0, 400, 200), {}}, settings, finder);
    EXPECT_EQ(calls, 1);
    int changedInside = 0;
    for (int x = 40; x < 160; ++x) changedInside += out.pixel(x, 60) != in.pixel(x, 60);
    EXPECT_GT(changedInside, 60);
    for (int x = 0; x < 400; x += 7) EXPECT_EQ(out.pixel(x, 150), in.pixel(x, 150));

    // No boxes: unchanged.
    const QImage clean = Pipeline::process(in, {1, Rect(0, 0, 400, 200), {}}, settings,
                                           [](const QImage&) { return SensitiveSearch{}; });
    EXPECT_EQ(clean.cacheKey(), in.cacheKey());
}

// A recognizer that cannot run must not let a capture through unredacted, as if it had
// found nothing; with redaction off it is never asked.
TEST(Pipeline, RedactionThatCannotReadTheTextRefusesTheCapture)
{
    const QImage in = capture(400, 200);
    const SensitiveBoxes broken = [](const QImage&) {
        return SensitiveSearch{{}, QStringLiteral("the package tesseract-ocr-eng is missing")};
    };
    PipelineSettings settings = allOff();
    QString error;
    EXPECT_FALSE(Pipeline::process(in, {1, Rect(0, 0, 400, 200), {}}, settings, broken, &error).isNull());
    EXPECT_TRUE(error.isEmpty());

    settings.autoRedact = true;
    for (const SensitiveBoxes& finder : {broken, SensitiveBoxes{}}) {
        error.clear();
        EXPECT_TRUE(Pipeline::process(in, {1, Rect(0, 0, 400, 200), {}}, settings, finder, &error).isNull());
        EXPECT_TRUE(error.startsWith(QStringLiteral("Automatic redaction is on, but text recognition is not available: ")))
            << error.toStdString();
    }
}

TEST(Pipeline, SpotlightAndHighlightNeedAFocus)
{
    QImage in = makeImage(400, 300);
    in.fill(QColor(200, 200, 200));
    PipelineSettings settings = allOff();
    settings.spotlight = SpotlightMode::dim;
    settings.spotlightAmount = 0.5;
    settings.autoHighlight = AutoHighlightMode::frame;

    // No focus (a dragged rectangle), or a scrolling capture's empty rectangle: untouched.
    EXPECT_EQ(Pipeline::process(in, {1, Rect(0, 0, 400, 300), {}}, settings).cacheKey(), in.cacheKey());
    EXPECT_EQ(Pipeline::process(in, {1, Rect(), Rect(0, 0, 10, 10)}, settings).cacheKey(), in.cacheKey());

    // A focus at (1000 + 100, 500 + 100) points on a 1x capture of (1000, 500, 400, 300).
    const QImage out = Pipeline::process(in, {1, Rect(1000, 500, 400, 300), Rect(1100, 600, 100, 80)}, settings);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(gray(out.pixel(150, 140)), 200);       // inside the focus: untouched
    EXPECT_NEAR(gray(out.pixel(20, 20)), 100, 3);    // outside: dimmed by half
    const QRgb frame = out.pixel(100 - 4, 140);      // the red frame 4 px outside the focus
    EXPECT_GT(qRed(frame), 150);
    EXPECT_LT(qGreen(frame), 90);
}

TEST(Pipeline, MaximumWidthAppliesToTheStyledImage)
{
    const QImage in = capture(1000, 600);
    PipelineSettings settings = allOff();
    settings.styleEnabled = true; // "Default": padding 40 at scale 1 → 1080 × 680
    settings.maxWidth = 540;
    const QImage out = Pipeline::process(in, {1, Rect(0, 0, 1000, 600), {}}, settings);
    EXPECT_EQ(out.size(), QSize(540, 340));
    EXPECT_EQ(out.format(), kImageFormat);
}

TEST(Scaling, ResizesWithAreaAveragingAndRefusesBadSizes)
{
    const QImage in = capture(400, 200); // 2-px dark and light stripes
    const QImage half = Scaling::resize(in, {100, 50});
    ASSERT_EQ(half.size(), QSize(100, 50));
    // Four source columns per target pixel: half dark, half light.
    EXPECT_NEAR(gray(half.pixel(50, 25)), (20 + 210) / 2, 4);
    EXPECT_EQ(Scaling::resize(in, {0, 10}).cacheKey(), in.cacheKey());
    EXPECT_TRUE(Scaling::resize(QImage(), {10, 10}).isNull());
}
