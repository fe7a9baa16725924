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

namespace glimso {

namespace {
const QString category = QStringLiteral("capture");
} // namespace

int ScrollCapture::stepPoints(double height) { return static_cast<int>(std::max(height * kStepShare, kMinStep)); }

int ScrollCapture::clicksFor(double pixelsPerClick, double targetPixels, int maxPixels)
{
    if (!(pixelsPerClick > 0)) return 1;
    int clicks = std::max(1, static_cast<int>(std::lround(targetPixels / pixelsPerClick)));
    while (clicks > 1 && clicks * pixelsPerClick > maxPixels) --clicks;
    return clicks;
}

int ScrollCapture::reachOf(int clicks, double pixelsPerClick, double scale)
{
    const int rounding = int(std::ceil(std::max(scale, 1.0)));
    return int(std::ceil(clicks * pixelsPerClick)) + (clicks + 1) * rounding;
}

int ScrollCapture::clicksWithin(int clicks, double pixelsPerClick, double scale, std::optional<int> period)
{
    if (!period) return clicks;
    while (clicks > 1 && reachOf(clicks, pixelsPerClick, scale) >= *period) --clicks;
    return clicks;
}

ScrollCapture::ScrollCapture(const Rect& rect, const FrozenDisplay& display, Services services, QObject* parent)
    : QObject(parent), m_rect(rect), m_display(display), m_services(services)
{
}

ScrollCapture::~ScrollCapture()
{
    if (m_running) giveBack();
}

void ScrollCapture::run(std::function<void(std::optional<QImage>)> finished)
{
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
                               + (m_escape ? QStringLiteral("Esc stops") : QStringLiteral("Esc is held by another application")));
    m_scale = m_display.scale();
    m_centre = m_rect.center();
    m_pointer = m_services.input.pointerPosition();
    m_services.input.warpPointer(m_centre);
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
    if (m_stopped || m_rounds >= kMaxFrames) return end();
    ++m_rounds;
    std::optional<QImage> frame = grab();
    if (!frame || frame->height() <= 0) return end();
    RowSignature signature = RowSignature::of(*frame);

    if (m_previous) {
        if (frame->height() != m_page.lastFrameHeight()) {
            if (m_page.frames() == 1) m_noOverlap = true;
            return end();
        }
        std::optional<int> expected;
        int reach = int(std::ceil(kMaxNotchPoints * m_scale)) * m_lastClicks;
        if (m_pixelsPerClick) {
            expected = static_cast<int>(std::lround(m_lastClicks * *m_pixelsPerClick));
            reach = reachOf(m_lastClicks, *m_pixelsPerClick, m_scale);
        }
        *frame = toImageFormat(*frame);
        const FrameMatch::Verdict verdict =
            FrameMatch::judge({m_previous->bytes, m_page.lastFrame()}, {signature.bytes, *frame}, frame->height(),
                              expected, reach, kMinOverlap, kTolerance);
        using Kind = FrameMatch::Verdict::Kind;
        if (verdict.kind == Kind::noMatch) {
            if (m_page.frames() == 1) {
                m_noOverlap = true;
                m_tooLow = frame->height() - kMinOverlap < kLargeNotchPoints * m_scale;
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
        if (verdict.period) m_period = std::min(verdict.period.value(), m_period.value_or(verdict.period.value()));
        // The first shift measures the notch; a later one that went further (an animation
        // that had not finished when the first was measured) raises it.
        const double perClick = double(offset) / m_lastClicks;
        if (!m_pixelsPerClick || perClick > *m_pixelsPerClick) m_pixelsPerClick = perClick;
        if (!m_page.append(*frame, offset)) return end();
    } else if (!m_page.start(*frame)) {
        return end();
    }
    const int frameHeight = frame->height();
    frame.reset(); // its rows are in the page now
    if (onFrame) onFrame(m_page.frames());

    const double target = stepPoints(m_rect.height()) * m_scale;
    m_lastClicks = m_pixelsPerClick ? clicksWithin(clicksFor(*m_pixelsPerClick, target, frameHeight - kMinOverlap),
                                                   *m_pixelsPerClick, m_scale, m_period)
                                    : kCalibrationClicks;
    m_services.input.scrollWheel(m_centre, m_lastClicks);
    m_previous = std::move(signature);
    m_waitedMs += waitMs;
    QTimer::singleShot(waitMs, this, &ScrollCapture::round);
}

void ScrollCapture::giveBack()
{
    if (m_escape) m_services.keys.unregisterHotKey(*m_escape);
    m_escape.reset();
    if (m_pointer) m_services.input.warpPointer(*m_pointer);
    m_running = false;
}

void ScrollCapture::end()
{
    if (!m_running) return;
    giveBack();
    const int frames = m_page.frames();
    const qint64 busyMs = m_clock.elapsed() - m_waitedMs;
    AppLog::info(category, QStringLiteral("scroll: %1 frames, %2 px high, %3 px per notch, %4%5, %6 ms per frame "
                                          "beyond the waits")
                               .arg(frames)
                               .arg(m_page.height())
                               .arg(m_pixelsPerClick ? QString::number(*m_pixelsPerClick, 'f', 1) : QStringLiteral("-"))
                               .arg(m_stopped ? QStringLiteral("stopped") : QStringLiteral("ended"))
                               .arg(m_noOverlap ? QStringLiteral(", no overlap")
                                    : m_repeats ? QStringLiteral(", repeats")
                                                : QString())
                               .arg(m_rounds > 0 ? busyMs / m_rounds : 0));
    std::optional<QImage> result;
    if (frames > 0) result = m_page.take();
    m_previous.reset();
    if (auto finished = std::move(m_finished)) finished(std::move(result));
}

} // namespace glimso
