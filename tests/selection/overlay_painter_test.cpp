/*
 * Paints an overlay into an image and compares single pixels with the frozen screenshot
 * underneath, at scales 1 and 2. The fixture's make() builds the model and render() paints it over
 * a fresh checkerboard, so make() has to run first. The two reading helpers then look up the same
 * point in the painted frame and in the frozen image, and the expected colour is the frozen one
 * multiplied by the share of light that the dimming or the label box lets through. The last test
 * needs no painting: it compares two frame descriptions and checks which area has to be redrawn.
 */
#include "selection/overlay_painter.h"

#include "platform/fake/fake_window_service.h"
#include "selection/detector.h"
#include "selection/overlay_model.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimso;

namespace {

const Rect kScreen(0, 0, 400, 300);
const QColor kLight(200, 200, 200);
const QColor kGreen(100, 150, 50);

// Alternating pixels, so that any resampling shows.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, (x + y) % 2 ? kLight : kGreen);
    return image;
}

// Black laid over a colour at opacity a leaves 1 - a of each channel, so 40 % black is a factor of
// 0.6: kLight's 200 becomes 120. Adding 0.5 before the cut to int rounds to the nearest value.
QColor scaled(const QColor& c, double f)
{
    return QColor(int(c.red() * f + 0.5), int(c.green() * f + 0.5), int(c.blue() * f + 0.5));
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    // Each channel is judged on its own; the tolerance absorbs the rounding of 8-bit blending.
    if (std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " instead of "
                                         << expected.name().toStdString();
}

class OverlayPainting : public testing::Test {
protected:
    // Replaces the fixture's model, so a reference from an earlier call dangles after the next
    // one.
    OverlayModel& make(const Rect& window)
    {
        OverlayModel::Inputs in;
        in.bounds = kScreen;
        in.windows = {WindowInfo{7, window, 42, QStringLiteral("Files")}};
        model = std::make_unique<OverlayModel>(detector, in);
        model->log = [](const QString&) {};
        return *model;
    }
    // One frame at the given scale, with a fixed 100 × 14 label text.
    QImage render(double scale)
    {
        // The frozen image is in device pixels, 800 × 600 at scale 2, and carries no pixel ratio
        // itself.
        frozen = checkerboard(int(kScreen.width() * scale), int(kScreen.height() * scale));
        QImage target(frozen.size(), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in points while the image keeps its full device
        // resolution.
        target.setDevicePixelRatio(scale);
        // Magenta is neither a checkerboard colour nor a dimmed one, so a spot the painter leaves
        // out fails the comparison.
        target.fill(Qt::magenta);
        QPainter p(&target);
        // The fixed text size makes the label box 116 × 22 whatever fonts are installed: 8 points
        // of padding at each side, 4 above and below.
        OverlayPainter(OverlayPainter::labelFont(), [](const QString&) { return Size{100, 14}; })
            .paint(p, *model, frozen);
        return target;
    }
    // The frame's pixel at a point, and the frozen image's pixel there.
    QColor at(const QImage& frame, double x, double y) const
    {
        const double s = frame.devicePixelRatio();
        return frame.pixelColor(int(x * s), int(y * s));
    }
    // The scale is a parameter because the frozen image does not know its own.
    QColor frozenAt(double x, double y, double s) const
    {
        return frozen.pixelColor(int(x * s), int(y * s));
    }

    FakeWindowService windows;
    // Declared after the window service it refers to and before the model that uses it, so
    // destruction runs in the reverse, valid order.
    Detector detector{windows, nullptr, 1};
    std::unique_ptr<OverlayModel> model;
    QImage frozen;
};

TEST_F(OverlayPainting, SelectionUndimmedPixelForPixelOutsideDimmedBlueOutline)
{
    for (double s : {1.0, 2.0}) {
        SCOPED_TRACE(s);
        OverlayModel& m = make(Rect(100, 100, 200, 100));
        m.pointerMoved({150, 150});
        ASSERT_EQ(m.selection(), Rect(100, 100, 200, 100));
        const QImage frame = render(s);

        // Inside: the frozen pixels themselves, every one of a small block.
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                // Neighbouring device pixels, not points: at scale 2 the block starts at (400,
                // 300), and a blend of neighbours would break the exact match.
                const QPoint device(int(200 * s) + dx, int(150 * s) + dy);
                ASSERT_EQ(frame.pixelColor(device), frozen.pixelColor(device)) << dx << "," << dy;
            }
        // Outside: 40 % black over the image.
        for (const QPointF p : {QPointF(50, 50), QPointF(350, 250), QPointF(99, 150), QPointF(200, 201)})
            EXPECT_TRUE(near(at(frame, p.x(), p.y()), scaled(frozenAt(p.x(), p.y(), s), 0.6)))
                << p.x() << "," << p.y();
        // The outline: 2 points wide, inside the selection's edge.
        for (const QPointF p : {QPointF(100, 150), QPointF(101, 150), QPointF(299, 150),
                                QPointF(200, 198), QPointF(200, 199)})
            EXPECT_TRUE(near(at(frame, p.x(), p.y()), OverlayPainter::kOutline)) << p.x() << "," << p.y();
        // Column 102 is the first one past the 2-point outline, so it must equal the frozen pixel
        // exactly.
        EXPECT_EQ(at(frame, 102, 150), frozenAt(102, 150, s));
    }
}

TEST_F(OverlayPainting, LabelBoxAboveTheSelectionOrInsideAtTheTop)
{
    const struct {
        const char* name;
        Rect window;
        QPointF inBox;
        QPointF outsideBox;
    } cases[] = {
        // Box (100, 74, 116, 22): sample its left padding, clear of the rounded corners.
        {"above", Rect(100, 100, 200, 100), QPointF(103, 85), QPointF(103, 70)},
        // Box (106, 6, 116, 22), over the selection.
        {"inside at the top", Rect(100, 0, 200, 100), QPointF(109, 17), QPointF(103, 17)},
        // Box pushed left to end at 396: (280, 74, 116, 22).
        {"near the right edge", Rect(350, 100, 50, 100), QPointF(283, 85), QPointF(277, 85)},
    };
    // The box normally sits 4 points above the selection: 100 - 4 - 22 = 74. For a selection at
    // the top that would be 0 - 26, off the display, so it moves inside, 6 points from both edges.
    for (const auto& c : cases) {
        OverlayModel& m = make(c.window);
        m.pointerMoved({c.window.midX(), c.window.midY()});
        const QImage frame = render(1);
        // The colour the label box is laid over: the frozen pixel within the selection, the dimmed
        // one elsewhere.
        const auto underneath = [&](QPointF p) {
            const QColor f = frozenAt(p.x(), p.y(), 1);
            return c.window.contains(Point{p.x(), p.y()}) ? f : scaled(f, 0.6);
        };
        // The box lets a quarter of the light through. At (103, 85) the pixel is kGreen, so 100,
        // 150, 50 is dimmed to 60, 90, 30 and then darkened to 15, 23, 8. Two rounds of blending
        // may add up their rounding, hence the wider tolerance.
        EXPECT_TRUE(near(at(frame, c.inBox.x(), c.inBox.y()), scaled(underneath(c.inBox), 0.25), 3))
            << c.name;
        EXPECT_TRUE(near(at(frame, c.outsideBox.x(), c.outsideBox.y()), underneath(c.outsideBox)))
            << c.name;
    }
}

TEST_F(OverlayPainting, InactiveDimsEverythingAndNoSelectionDimsNothing)
{
    OverlayModel& m = make(Rect(100, 100, 200, 100));
    // Unlike pointerMoved(), this places the pointer without making the overlay active. The sample
    // at (101, 150) lies where the outline would be, so it also shows that none is drawn.
    m.placedInWindow({150, 150});
    ASSERT_FALSE(m.isActive());
    QImage frame = render(1);
    for (const QPointF p : {QPointF(10, 10), QPointF(150, 150), QPointF(101, 150)})
        EXPECT_TRUE(near(at(frame, p.x(), p.y()), scaled(frozenAt(p.x(), p.y(), 1), 0.6)));

    OverlayModel& empty = make(Rect(100, 100, 200, 100));
    empty.setActive(true); // active, but never placed: no candidates
    frame = render(1);
    for (const QPointF p : {QPointF(10, 10), QPointF(150, 150)})
        EXPECT_EQ(at(frame, p.x(), p.y()), frozenAt(p.x(), p.y(), 1));
}

TEST_F(OverlayPainting, LabelTextIsWhiteInTheLabelFont)
{
    const QFont font = OverlayPainter::labelFont();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Medium);

    OverlayModel& m = make(Rect(100, 100, 200, 100));
    m.pointerMoved({150, 150});
    frozen = checkerboard(400, 300);
    QImage frame(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&frame);
    OverlayPainter().paint(p, m, frozen);
    // The painter has to finish before the image's pixels are read.
    p.end();
    int white = 0;
    // The rows are those of the label box, and x starts after its 8 points of padding. The real
    // text width depends on the font, so the scan runs to the image's edge. The brightest
    // background there is kLight dimmed to 120, so only text can exceed 230.
    for (int y = 74; y < 96; ++y)
        for (int x = 108; x < 400; ++x) white += frame.pixelColor(x, y).lightness() > 230;
    EXPECT_GT(white, 20);
}

} // namespace

TEST(OverlayPainterFrames, ChangedAreaCoversBothSelectionsAndLabelsOrNothing)
{
    const Rect screen(0, 0, 1000, 800);
    using Frame = OverlayPainter::Frame;
    // The frames list whether the overlay is active, the selection, the label's text and the
    // label's box.
    const Frame window{true, Rect(100, 100, 400, 300), "a", Rect(100, 74, 216, 22), {}, {}};
    const Frame element{true, Rect(200, 150, 50, 40), "b", Rect(200, 124, 216, 22), {}, {}};
    const Frame inactive{false, std::nullopt, {}, {}, {}, {}};
    const Frame nothing{true, std::nullopt, {}, {}, {}, {}};
    const Frame relabelled{true, Rect(100, 100, 400, 300), "c", Rect(100, 74, 216, 22), {}, {}};
    const struct {
        const char* name;
        Frame before;
        Frame after;
        Rect expected;
    } cases[] = {
        {"same frame", window, window, Rect::null()},
        {"to a nested element", window, element, Rect(98, 72, 404, 330)},
        {"only the label", window, relabelled, Rect(98, 72, 404, 330)},
        {"activation", inactive, window, screen},
        {"selection gone", window, nothing, screen},
        {"clipped to the display", Frame{true, Rect(0, 0, 10, 10), "x", Rect(6, 6, 30, 22), {}, {}},
         window, Rect(0, 0, 502, 402)},
    };
    // The area is the union of both selections and label boxes, grown by 2. From window to
    // element, x runs from 100 to 500 and y from 74 to 400, giving (98, 72, 404, 330). When the
    // selection appears or goes, the dimming changes everywhere, so the whole screen is expected.
    // In the last case the grown area starts at -2 and is cut to 0.
    for (const auto& c : cases)
        EXPECT_EQ(OverlayPainter::changedArea(c.before, c.after, screen), c.expected) << c.name;
}
