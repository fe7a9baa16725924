/*
 * Each follow-up of a capture is handed on here: steps to the shared recorder, history copies to
 * CaptureHistory, and the editor, preview, notice and count to the callbacks plugged into the
 * object. Only the temporary copy is written by this code itself. The recorder is held by
 * reference, so it must outlive this object. A callback left unset makes its call do nothing.
 */
#include "app/capture_follow_ups_of_app.h"

#include "capture/image_encoders.h"
#include "steps/capture_history.h"
#include "steps/history_policy.h"
#include "steps/step_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTimer>

namespace glimso {

AppCaptureFollowUps::AppCaptureFollowUps(StepRecorder& recorder, std::function<QString()> historyFolder)
    : m_recorder(recorder), m_historyFolder(std::move(historyFolder))
{
}

bool AppCaptureFollowUps::recordingSteps() const { return m_recorder.isActive(); }

std::optional<QString> AppCaptureFollowUps::addStep(const QImage& image, const QByteArray& png)
{
    return m_recorder.add(image, png);
}

QString AppCaptureFollowUps::stepFailure() const { return m_recorder.lastFailure(); }

std::optional<QString> AppCaptureFollowUps::addToHistory(const QImage& image, const QByteArray& png)
{
    return CaptureHistory::add(m_historyFolder(), image, png);
}

std::optional<QString> AppCaptureFollowUps::writeTemporaryCopy(const QImage& image, const QByteArray& png)
{
    // The image is encoded only when the caller brings no PNG; a failed encoding becomes empty
    // bytes, which the next line turns into "no file".
    const QByteArray bytes = png.isEmpty() ? ImageEncoders::png(image).value_or(QByteArray()) : png;
    if (bytes.isEmpty()) return std::nullopt;
    const QString folder = QDir::temp().filePath(QStringLiteral("Glimso"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(HistoryPolicy::fileName(QDateTime::currentDateTime()));
    QSaveFile file(path);
    // The path gets its content only at commit, so a short or failed write leaves no partial image
    // there.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

void AppCaptureFollowUps::openEditor(const QString& file)
{
    if (editorOpener) editorOpener(file);
}

void AppCaptureFollowUps::showPreview(const QImage& image, const QString& file)
{
    if (previewShower) previewShower(image, file);
}

void AppCaptureFollowUps::notify(const CaptureNotice& notice)
{
    if (notifier) notifier(notice);
}

void AppCaptureFollowUps::countCapture()
{
    // captureCounter is looked up when the timer fires, not now, so the callback set at that
    // moment is the one called.
    QTimer::singleShot(0, &m_queue, [this] {
        if (captureCounter) captureCounter();
    });
}

} // namespace glimso
