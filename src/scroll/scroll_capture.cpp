/*
 * Runs a scrolling capture as a chain of timed rounds: grab the area, match it against the
 * previous frame, append the new rows to the page, then scroll for the next grab. Each measured
 * shift feeds back into the size of the next scroll, which is limited so that frames keep
 * overlapping and repeating content stays distinguishable. A round that cannot go on leaves
 * through end(), which returns Escape and the pointer before handing over the image. The static
 * helpers do the distance arithmetic without touching the run's state.
 */
#include "scroll/scroll_capture.h"

#include "core/image.h"
#include "diagnostics/app_log.h"
#include "platform/input_service.h"
#include "platform/screen_service.h"
#include "scroll/frame_match.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glimso {

namespace {
const QString category = QStringLiteral("capture");
} // namespace

int ScrollCapture::defaultWaitMs()
{
    // Read once per process, and able only to lengthen the wait: 100 gives 350, 9000 gives 5000,
    // and text that is no number gives 350.
    static const int wait = [] {
        bool ok = false;
        const int asked = qEnvironmentVariableIntValue("GLIMSO_SCROLL_WAIT_MS", &ok);
        return ok ? std::clamp(asked, kWaitMs, 5000) : kWaitMs;
    }();
    return wait;
}

// A 500-point area gives 300; below about 67 points of height the minimum of 40 takes over.
int ScrollCapture::stepPoints(double height) { return static_cast<int>(std::max(height * kStepShare, kMinStep)); }

int ScrollCapture::clicksFor(double pixelsPerClick, double targetPixels, int maxPixels)
{
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(pixelsPerClick > 0)) return 1;
    // With 71 px a click and a target of 300, 4.2 rounds to 4 clicks (284 px); a maximum of 250
    // brings that down to 3. One click remains even if it exceeds the maximum.
    int clicks = std::max(1, static_cast<int>(std::lround(targetPixels / pixelsPerClick)));
    while (clicks > 1 && clicks * pixelsPerClick > maxPixels) --clicks;
    return clicks;
}

int ScrollCapture::reachOf(int clicks, double pixelsPerClick, double scale)
{
    const int rounding = int(std::ceil(std::max(scale, 1.0)));
    // Four clicks of 71 px reach 289 px at scale 1 (284 + 5) and 294 px at scale 2 (284 + 10).
    return int(std::ceil(clicks * pixelsPerClick)) + (clicks + 1) * rounding;
}

int ScrollCapture::clicksWithin(int clicks, double pixelsPerClick, double scale, std::optional<int> period)
{
    // With a period of 200, 71 px a click and scale 1, four clicks reach 289 and three 217, so two
    // (145) are left.
    if (!period) return clicks;
    while (clicks > 1 && reachOf(clicks, pixelsPerClick, scale) >= *period) --clicks;
    return clicks;
}

int ScrollCapture::firstPoints(int stepPoints, int maxPixels, double scale)
{
    // maxPixels is in pixels and the step in points, hence the division by scale. A step of 300
    // with 460 px of room gives 18 points at scale 1, but 14 at scale 2, where the room is the
    // tighter limit.
    const double most = maxPixels / (kMaxPointsMultiplier * std::max(scale, 1e-3));
    return std::max(1, static_cast<int>(std::min(stepPoints / kMaxPointsMultiplier, most)));
}

int ScrollCapture::pointsFor(double pixelsPerPoint, double targetPixels, int maxPixels)
{
    if (!(pixelsPerPoint > 0)) return 1;
    const long wanted = std::lround(targetPixels / pixelsPerPoint);
    // Rounded down, so the shift stays within maxPixels unless the minimum of one point already
    // exceeds it: at 3 px a point, 250 px allow 83 points.
    const long room = static_cast<long>(std::floor(maxPixels / pixelsPerPoint));
    return static_cast<int>(std::clamp(std::min(wanted, room), 1L, long(std::numeric_limits<int>::max())));
}

int ScrollCapture::pointsReach(int points, double pixelsPerPoint, double scale)
{
    // 100 points at 3 px each reach 377 px at scale 1: 375 with the extra quarter, plus 2.
    return int(std::ceil(points * pixelsPerPoint * 1.25)) + 2 * int(std::ceil(std::max(scale, 1.0)));
}

int ScrollCapture::pointsWithin(int points, double pixelsPerPoint, double scale, std::optional<int> period)
{
    if (!period || !(pixelsPerPoint > 0)) return points;
    // The largest amount whose reach stays below the period, found from the reach's form.
    const double room = *period - 1 - 2 * std::ceil(std::max(scale, 1.0));
    // For a period of 200 at 3 px a point and scale 1, 197 / 3.75 gives 52 points, whose reach is
    // 197. The loop below catches floating-point error in this estimate.
    int fitting = static_cast<int>(std::floor(room / (pixelsPerPoint * 1.25)));
    while (fitting > 1 && pointsReach(fitting, pixelsPerPoint, scale) >= *period) --fitting;
    // The period may only shorten a scroll, so `points` is the upper limit; a period too short for
    // even one point still yields 1.
    return std::clamp(fitting, 1, std::max(points, 1));
}

std::optional<Point> ScrollCapture::parkingPlace(const Rect& area, const Rect& display, std::optional<Point> pointer)
{
    const double m = kParkingMargin;
    const Rect near(area.minX() - m, area.minY() - m, area.width() + 2 * m, area.height() + 2 * m);
    // A pointer already clear of the area by the margin stays where the user left it.
    if (pointer && !near.contains(*pointer)) return pointer;
    const Point c = area.center();
    // Each candidate lies 64 points outside the middle of one edge. For an area from x 1000 to
    // 1900 on a 1920-point-wide display, 1964 is off the display, so the left place at 936 is
    // tried next.
    for (const Point p : {Point{area.maxX() + m, c.y}, Point{area.minX() - m, c.y}, Point{c.x, area.maxY() + m},
                          Point{c.x, area.minY() - m}})
        if (display.contains(p)) return p;
    return std::nullopt;
}

ScrollCapture::ScrollCapture(const Rect& rect, const FrozenDisplay& display, Services services, QObject* parent)
    : QObject(parent), m_rect(rect), m_display(display), m_services(services)
{
}

ScrollCapture::~ScrollCapture()
{
    // Only the borrowed input is returned here; `finished` is not called.
    if (m_running) giveBack();
}

void ScrollCapture::run(std::function<void(std::optional<QImage>)> finished)
{
    // m_rounds stays above zero after the run, so a finished object refuses as well.
    if (m_running || m_rounds > 0) return; // one run per object
    m_finished = std::move(finished);
    m_running = true;
    m_clock.start();
    // Esc reaches us whichever application has the focus; the handler only sets a flag,
    // and holds the driver weakly.
    m_escape = m_services.keys.grabEscape([self = QPointer<ScrollCapture>(this)] {
        if (self) self->stop();
    });
    AppLog::info(category, QStringLiteral("scroll: started, ")
                               + (m_escape ? QStringLiteral("Esc stops")
                                          : QStringLiteral("Esc cannot be taken (another application holds it, or the "
                                                           "desktop gives no key grabs)")));
    m_scale = m_display.scale();
    m_centre = m_rect.center();
    m_byPoints = m_services.input.scrollsByPoints();
    // Must be read before the first warp, or giveBack() would return the pointer to the wrong
    // place.
    m_pointer = m_services.input.pointerPosition();
    if (m_services.input.pointerShowsInPictures()) m_parking = parkingPlace(m_rect, m_display.rect, m_pointer);
    m_services.input.warpPointer(m_parking.value_or(m_centre));
    // The first round runs inside this call, so a failing first grab calls `finished` before run()
    // returns.
    round();
}

std::optional<QImage> ScrollCapture::grab()
{
    // The display must still be there; the area is taken as far as it lies on it.
    std::optional<DisplayInfo> display;
    for (const DisplayInfo& d : m_services.screens.displays())
        if (d.id == m_display.id) display = d;
    if (!display) return std::nullopt;
    const Rect area = m_rect.intersected(display->rect);
    if (area.isEmpty()) return std::nullopt;
    ScreenImage shot = m_services.screens.captureRegion(area, {});
    if (!shot.ok()) {
        AppLog::info(category, QStringLiteral("scroll: grab failed: ") + shot.error);
        return std::nullopt;
    }
    return std::move(shot.image);
}

void ScrollCapture::round()
{
    // The stop flag is looked at only here, so an Esc during the wait takes effect when the timer
    // fires.
    if (m_stopped || m_rounds >= kMaxFrames) return end();
    ++m_rounds;
    std::optional<QImage> frame = grab();
    if (!frame || frame->height() <= 0) return end();
    RowSignature signature = RowSignature::of(*frame);

    if (m_previous) {
        // Matching needs signatures of equal size; the height can change when the display's
        // rectangle now cuts the area differently.
        if (frame->height() != m_page.lastFrameHeight()) {
            if (m_page.frames() == 1) m_noOverlap = true;
            return end();
        }
        // Before the first shift is measured a point is taken at its word, and a notch at
        // no more than the largest one known.
        std::optional<int> expected;
        // Generous on purpose while nothing is measured: 18 points at scale 1 may reach 362 px,
        // one notch at scale 2 up to 300 px.
        int reach = m_byPoints ? pointsReach(m_lastAmount, kMaxPointsMultiplier * m_scale, m_scale)
                               : int(std::ceil(kMaxNotchPoints * m_scale)) * m_lastAmount;
        if (m_byPoints) expected = static_cast<int>(std::lround(m_lastAmount * m_scale));
        if (m_pixelsPerUnit) {
            expected = static_cast<int>(std::lround(m_lastAmount * *m_pixelsPerUnit));
            reach = m_byPoints ? pointsReach(m_lastAmount, *m_pixelsPerUnit, m_scale)
                               : reachOf(m_lastAmount, *m_pixelsPerUnit, m_scale);
        }
        *frame = toImageFormat(*frame);
        // The previous frame's pixels come from the page, as only its signature is kept here. The
        // new frame was converted first because rows are compared at four bytes a pixel.
        const FrameMatch::Verdict verdict =
            FrameMatch::judge({m_previous->bytes, m_page.lastFrame()}, {signature.bytes, *frame}, frame->height(),
                              expected, reach, kMinOverlap, kTolerance);
        using Kind = FrameMatch::Verdict::Kind;
        if (verdict.kind == Kind::noMatch) {
            // Only a failure on the second frame is reported; later, the frames already joined are
            // still a valid result. At scale 1, an area under 140 rows counts as too low for
            // notches.
            if (m_page.frames() == 1) {
                m_noOverlap = true;
                // A distance in points is kept within the overlap from the start.
                m_tooLow = !m_byPoints && frame->height() - kMinOverlap < kLargeNotchPoints * m_scale;
            }
            return end();
        }
        if (verdict.kind == Kind::ambiguous) {
            AppLog::info(category, QStringLiteral("scroll: the content repeats every %1 px; the wheel cannot tell "
                                                  "which repetition it moved by")
                                       .arg(verdict.period.value_or(0)));
            // Later on, the frames so far are right and are kept, as after any failed match.
            if (m_page.frames() == 1) m_repeats = true;
            return end();
        }
        if (verdict.kind == Kind::still) return end(); // the content no longer moves: its end, or a hung application
        const int offset = verdict.offset;
        // The smallest period wins, since a scroll that stays below it stays below the larger ones
        // too.
        if (verdict.period) m_period = std::min(verdict.period.value(), m_period.value_or(verdict.period.value()));
        // The first shift measures the notch or point; a later one that went further (an
        // animation that had not finished when the first was measured) raises it.
        const double perUnit = double(offset) / m_lastAmount;
        // Never lowered: the last scroll often stops short at the end of the content, and four
        // notches moving 100 px would wrongly suggest 25 px each.
        if (!m_pixelsPerUnit || perUnit > *m_pixelsPerUnit) m_pixelsPerUnit = perUnit;
        if (!m_page.append(*frame, offset)) return end();
    } else if (!m_page.start(*frame)) {
        return end();
    }
    const int frameHeight = frame->height();
    frame.reset(); // its rows are in the page now
    AppLog::info(category, QStringLiteral("scroll: frame %1 taken").arg(m_page.frames()));
    // The round goes on using members after this call, so the callback must leave the object
    // alive.
    if (onFrame) onFrame(m_page.frames());

    // At least 1 on every path, which the next round relies on when it divides the shift by it.
    m_lastAmount = nextAmount(frameHeight);
    scroll(m_lastAmount);
    // Replaced only once the frame is in the page, so that signature and stored pixels describe
    // the same frame.
    m_previous = std::move(signature);
    m_waitedMs += waitMs;
    // With this object as the timer's context, destroying it during the wait cancels the round.
    QTimer::singleShot(waitMs, this, &ScrollCapture::round);
}

int ScrollCapture::nextAmount(int frameHeight) const
{
    const int step = stepPoints(m_rect.height());
    const double target = step * m_scale;
    // Can be negative for a very low area; the helpers then fall back to a single notch or point.
    const int room = frameHeight - kMinOverlap;
    if (m_byPoints)
        return m_pixelsPerUnit
            ? pointsWithin(pointsFor(*m_pixelsPerUnit, target, room), *m_pixelsPerUnit, m_scale, m_period)
            : firstPoints(step, room, m_scale);
    return m_pixelsPerUnit
        ? clicksWithin(clicksFor(*m_pixelsPerUnit, target, room), *m_pixelsPerUnit, m_scale, m_period)
        : kCalibrationClicks;
}

void ScrollCapture::scroll(int amount)
{
    if (m_byPoints)
        m_services.input.scrollPoints(m_centre, amount);
    else
        m_services.input.scrollWheel(m_centre, amount);
    // Off the area again before the next picture.
    if (m_parking) m_services.input.warpPointer(*m_parking);
}

void ScrollCapture::giveBack()
{
    if (m_escape) m_services.keys.unregisterHotKey(*m_escape);
    m_escape.reset();
    if (m_pointer) m_services.input.warpPointer(*m_pointer);
    // Cleared so that the destructor does not give everything back a second time.
    m_running = false;
}

void ScrollCapture::end()
{
    if (!m_running) return;
    giveBack();
    const int frames = m_page.frames();
    // Leaves the time spent grabbing and matching: 4600 ms with ten waits of 350 makes 1100, or
    // 100 ms a frame over 11 rounds.
    const qint64 busyMs = m_clock.elapsed() - m_waitedMs;
    AppLog::info(category, QStringLiteral("scroll: %1 frames, %2 px high, %3 px per %4, %5%6, %7 ms per frame "
                                          "beyond the waits")
                               .arg(frames)
                               .arg(m_page.height())
                               .arg(m_pixelsPerUnit ? QString::number(*m_pixelsPerUnit, 'f', 2) : QStringLiteral("-"))
                               .arg(m_byPoints ? QStringLiteral("point") : QStringLiteral("notch"))
                               .arg(m_stopped ? QStringLiteral("stopped") : QStringLiteral("ended"))
                               .arg(m_noOverlap ? QStringLiteral(", no overlap")
                                    : m_repeats ? QStringLiteral(", repeats")
                                                : QString())
                               .arg(m_rounds > 0 ? busyMs / m_rounds : 0));
    std::optional<QImage> result;
    if (frames > 0) result = m_page.take();
    m_previous.reset();
    // Moved into a local and called last: the callback may destroy this object, as no member is
    // touched afterwards.
    if (auto finished = std::move(m_finished)) finished(std::move(result));
}

} // namespace glimso
