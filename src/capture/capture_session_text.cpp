// Text capture: the picked area's text goes to the clipboard, no image is saved. The
// recognition runs off the main thread; the clipboard, the sound and the end of the
// session come back to it.
#include "capture/capture_session.h"

#include "capture/capture_plan.h"
#include "capture/text_reader.h"
#include "core/out_of_memory.h"
#include "diagnostics/app_log.h"
#include "platform/platform.h"
#include "settings/app_settings.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace glimso {

// The picked area is cut from the frozen screen, the optional point is moved into the cut's
// pixels, and a worker reads the text from both. The watcher's handler then copies the text,
// notifies and ends the session. An area with no pixels finishes at once, without an outcome or an
// alert.
void CaptureSession::completeText(const Selection& selection, const FrozenDisplay& display,
                                  std::optional<Point> point)
{
    const QRect cropPx = CapturePlan::cropInPixels(selection.rect, display);
    if (cropPx.isEmpty()) {
        finish();
        return;
    }
    const QImage crop = cropPx == display.image.rect() ? display.image : display.image.copy(cropPx);
    std::optional<Point> inCrop;
    if (point && display.rect.width() > 0) {
        // Pixels per point, taken from the width and used for both axes. On a display at x 100,
        // 1000 points wide with a 2000 px image, s is 2: a point at x 150 lies at pixel 100, and
        // at 60 in a crop that starts at 40.
        const double s = display.image.width() / display.rect.width();
        inCrop = Point{s * (point->x - display.rect.minX()) - cropPx.x(),
                       s * (point->y - display.rect.minY()) - cropPx.y()};
    }
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("text of %1x%2 px%3").arg(crop.width()).arg(crop.height())
                     .arg(inCrop ? QStringLiteral(" at %1,%2").arg(inCrop->x).arg(inCrop->y) : QString()));

    if (onRecognizing) onRecognizing(true);
    auto* watcher = new QFutureWatcher<RecognizedText>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const RecognizedText result = watcher->result();
        watcher->deleteLater();
        // Comes before every branch below, since each ends the session and the tray would
        // otherwise go on showing work.
        if (onRecognizing) onRecognizing(false);
        if (!result.error.isEmpty()) {
            fail(result.error, false);
            return;
        }
        AppLog::info(QStringLiteral("capture"),
                     QStringLiteral("text done, %1 characters").arg(result.text.size()));
        if (!result.text.isEmpty()) {
            if (!m_platform.clipboard->setText(result.text)) {
                fail(tr("The text could not be put on the clipboard."), false);
                return;
            }
            CaptureNotice notice;
            notice.kind = CaptureNotice::Kind::text;
            notice.copied = true;
            notice.text = result.text;
            notify(notice);
            if (m_settings.playSound() && m_platform.sounds) m_platform.sounds->playCaptureSound();
        } else if (m_platform.sounds) {
            m_platform.sounds->beep(); // nothing found: say so, whatever the sound setting
        }
        // No file exists, so the path is empty; a script gets this same outcome when no text was
        // found.
        if (onOutcome) onOutcome(DirectCaptureOutcome::saved(QString()));
        finish();
    });
    TextRecognizer* recognizer = TextReader::recognizerOf(m_platform);
    // The lambda holds the recognizer, the crop and the point by value and never the session.
    // Running out of memory becomes an ordinary error text, which the handler passes to fail.
    watcher->setFuture(QtConcurrent::run([recognizer, crop, inCrop] {
        RecognizedText result;
        if (!finishesWithinMemory([&] { result = TextReader::read(recognizer, crop, inCrop); })) {
            result = RecognizedText();
            result.error = CaptureSession::tr("Not enough memory to recognize the text.");
        }
        return result;
    }));
}

} // namespace glimso
