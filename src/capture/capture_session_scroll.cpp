// The scrolling capture: the area is scrolled and its frames joined into one tall image,
// which then takes the ordinary way through the pipeline and the outputs.
#include "capture/capture_session.h"

#include "capture/capture_plan.h"
#include "capture/own_windows.h"
#include "diagnostics/app_log.h"
#include "platform/input_service.h"
#include "platform/platform.h"
#include "scroll/scroll_capture.h"
#include "selection/detector.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace glimso {

void CaptureSession::beginScroll()
{
    m_scrollMode = true;
    prepareScrolling([this](bool asked) {
        // A desktop that asked the user shows the overlay once its dialog has gone.
        if (asked)
            QTimer::singleShot(kScrollStartDelayMs, this, [this] { begin(); });
        else
            begin();
    });
}

void CaptureSession::prepareScrolling(std::function<void(bool asked)> then)
{
    if (m_scrollPrepared || !m_platform.input) return then(false);
    auto synchronous = std::make_shared<bool>(true);
    InputService* input = m_platform.input.get();
    input->prepareScrolling([self = QPointer<CaptureSession>(this), input, then = std::move(then),
                             synchronous](std::optional<QString> refusal) {
        if (!self || self->m_finished) {
            if (!refusal) input->endScrolling(); // nobody is left to scroll
            return;
        }
        if (refusal) {
            // A refusal stops here: no overlay, no capture.
            self->fail(tr("Scrolling capture needs permission to scroll for you: %1").arg(*refusal), false);
            return;
        }
        self->m_scrollPrepared = true;
        then(!*synchronous);
    });
    *synchronous = false;
}

void CaptureSession::completeScroll(const PickSession::Result& pick)
{
    // The result must hold a selection, as it is dereferenced without a check.
    const Selection& selection = *pick.selection;
    // The centre decides, so an area across two displays goes with one of them: from x 1800 to
    // 2200 the centre is 2000, on a display that starts at 1920.
    const auto display = std::find_if(pick.displays.begin(), pick.displays.end(), [&](const FrozenDisplay& d) {
        return d.rect.contains(selection.rect.center());
    });
    if (display == pick.displays.end()) {
        finish();
        return;
    }
    scrollCapture(selection, *display, CapturePlan::appFor(selection, pick.windows));
}

void CaptureSession::scrollCapture(const Selection& selection, const FrozenDisplay& display,
                                   const std::optional<QString>& app)
{
    if (selection.rect.width() < kMinScrollWidth || selection.rect.height() < kMinScrollHeight) {
        AppLog::info(QStringLiteral("capture"), QStringLiteral("scroll area too small: ") + Detector::fmt(selection.rect));
        // A script is told, in English like every command's output; a pick this small ends
        // without a word.
        if (onOutcome)
            onOutcome(DirectCaptureOutcome::failed(
                QStringLiteral("A scrolling capture needs an area of at least %1 × %2 points.")
                    .arg(kMinScrollWidth)
                    .arg(kMinScrollHeight)));
        finish();
        return;
    }
    if (!m_platform.input || !m_platform.hotKeys) {
        fail(tr("Scrolling capture failed."), true);
        return;
    }
    // A command's capture asks the desktop now; a pick asked before its overlay.
    prepareScrolling([this, selection, display, app](bool) { runScroll(selection, display, app); });
}

void CaptureSession::runScroll(const Selection& selection, const FrozenDisplay& display,
                               const std::optional<QString>& app)
{
    const double scale = display.scale();
    const Rect rect = selection.rect;
    QTimer::singleShot(kScrollStartDelayMs, this, [this, rect, display, app, scale] {
        auto hidden = std::make_shared<HiddenOwnWindows>(rect);
        auto* capture = new ScrollCapture(rect, display, {*m_platform.screens, *m_platform.input, *m_platform.hotKeys},
                                          this);
        m_scroll = capture;
        capture->onFrame = [this](int frames) {
            if (onScrollProgress) onScrollProgress(frames);
        };
        capture->run([this, capture, hidden, app, scale](std::optional<QImage> image) mutable {
            const bool noOverlap = capture->noOverlap();
            const bool tooLow = capture->tooLow();
            const bool repeats = capture->repeats();
            capture->deleteLater();
            m_platform.input->endScrolling();
            hidden.reset(); // our windows come back before any alert or preview
            if (onScrollProgress) onScrollProgress(0);
            if (repeats) {
                // A join of a guess would look right and be wrong.
                fail(tr("The scrolled content repeats itself, so how far it moved cannot be told. Pick an area "
                        "that also shows something that does not repeat."),
                     false);
            } else if (noOverlap && tooLow) {
                fail(tr("The scrolled frames did not match: one turn of the wheel may move the content further than "
                        "this low area can follow. Pick a taller part of the scrolling content."),
                     false);
            } else if (noOverlap) {
                fail(tr("The scrolled frames did not match. Pick only the scrolling content (press ↓ in the "
                        "overlay), not the whole window with its toolbar."),
                     false);
            } else if (image) {
                save(*image, app, CaptureContext{scale, Rect(0, 0, 0, 0), std::nullopt});
            } else {
                fail(tr("Scrolling capture failed."), true);
            }
        });
    });
}

} // namespace glimso
