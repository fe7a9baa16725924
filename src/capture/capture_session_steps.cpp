// The follow-ups of a finished capture that are not the save itself: the step it becomes
// while steps are recorded, and its copy in the history.
#include "capture/capture_session.h"

#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "platform/platform.h"
#include "settings/app_settings.h"

namespace glimso {

// A script's own output file (-o) is what it asked for, recording or not.
bool CaptureSession::capturesBecomeSteps() const
{
    return !m_outputPath && followUps && followUps->recordingSteps();
}

void CaptureSession::finishAsStep(const QImage& processed, const std::optional<QString>& app)
{
    std::optional<QString> path;
    QByteArray png;
    if (followUps && followUps->recordingSteps()) {
        png = ImageEncoders::png(processed).value_or(QByteArray());
        if (!png.isEmpty()) path = followUps->addStep(processed, png);
        if (!path) {
            fail(Saver::SaveError::write().description(), false);
            return;
        }
        if (m_settings.copyToClipboard()) m_platform.clipboard->setPngImage(png, processed);
    } else {
        // The recording ended while this capture was processed: it is saved as any other.
        const Saver::SaveResult saved = Saver::save(processed, app, m_settings, *m_platform.clipboard);
        if (!saved.ok()) {
            fail(saved.error().description(), false);
            return;
        }
        path = saved.value();
        addToHistory(processed, {});
    }
    if (m_settings.playSound() && m_platform.sounds) m_platform.sounds->playCaptureSound();
    if (onOutcome) onOutcome(DirectCaptureOutcome::saved(path.value_or(QString())));
    finish();
}

void CaptureSession::addToHistory(const QImage& processed, const QByteArray& png)
{
    if (followUps && m_settings.keepHistory()) followUps->addToHistory(processed, png);
}

} // namespace glimso
