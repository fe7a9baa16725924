// The follow-ups of a finished capture that are not the save itself: the step it becomes
// while steps are recorded, or its copy in the history, the editor or preview, and the
// support prompt's count.
#include "capture/capture_session.h"

#include "capture/follow_up_plan.h"
#include "capture/image_encoders.h"
#include "capture/saver.h"
#include "diagnostics/app_log.h"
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
            const QString cause = png.isEmpty() ? tr("The image could not be encoded as PNG") : followUps->stepFailure();
            fail(Saver::SaveError::write(cause).description(), false);
            return;
        }
        // The step is recorded already; a copy that did not land only costs the copy.
        const bool copied = m_settings.copyToClipboard() && m_platform.clipboard->setPngImage(png, processed);
        if (m_settings.copyToClipboard() && !copied)
            AppLog::info(QStringLiteral("clipboard"), QStringLiteral("a step's copy failed; the step was kept"));
        CaptureNotice notice;
        notice.kind = CaptureNotice::Kind::step;
        notice.image = processed;
        notice.file = path;
        notice.copied = copied;
        notify(notice);
    } else {
        // The recording ended while this capture was processed: it is saved as any other.
        const Saver::SaveResult saved = Saver::save(processed, app, m_settings, *m_platform.clipboard);
        if (!saved.ok()) {
            fail(saved.error().description(), false);
            return;
        }
        followUpSave(processed, saved.value(), {}, m_settings.copyToClipboard());
        return;
    }
    if (m_settings.playSound() && m_platform.sounds) m_platform.sounds->playCaptureSound();
    if (onOutcome) onOutcome(DirectCaptureOutcome::saved(path.value_or(QString())));
    finish();
}

void CaptureSession::notify(const CaptureNotice& notice)
{
    if (followUps && m_settings.showNotification()) followUps->notify(notice);
}

void CaptureSession::followUpSave(const QImage& processed, const std::optional<QString>& saved,
                                  const QByteArray& png, bool copied)
{
    FollowUpSwitches switches;
    switches.keepHistory = followUps && m_settings.keepHistory();
    switches.showPreview = followUps && m_settings.showPreview();
    switches.openEditor = followUps && m_settings.openEditor();
    switches.playSound = m_settings.playSound() && m_platform.sounds;
    switches.showNotification = followUps && m_settings.showNotification();
    // The session may be gone once it has finished: what comes after holds no `this`.
    CaptureFollowUps* const after = followUps;
    std::optional<QString> history;
    for (const FollowUp step : followUpsAfterSave(switches)) {
        switch (step) {
        case FollowUp::history:
            history = after->addToHistory(processed, png);
            break;
        case FollowUp::editor:
        case FollowUp::preview: {
            const auto file = fileToShow(saved, history, [&] { return after->writeTemporaryCopy(processed, png); });
            if (!file) break;
            if (step == FollowUp::editor)
                after->openEditor(*file);
            else
                after->showPreview(processed, *file);
            break;
        }
        case FollowUp::notification: {
            CaptureNotice notice;
            notice.image = processed;
            notice.file = saved;
            if (!saved) notice.copy = history;
            notice.copied = copied;
            after->notify(notice);
            break;
        }
        case FollowUp::sound:
            m_platform.sounds->playCaptureSound();
            break;
        case FollowUp::finish:
            if (onOutcome) onOutcome(DirectCaptureOutcome::saved(saved.value_or(QString())));
            finish();
            break;
        case FollowUp::supportCount:
            if (after) after->countCapture();
            break;
        }
    }
}

} // namespace glimso
