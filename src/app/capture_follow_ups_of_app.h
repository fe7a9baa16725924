#pragma once

#include "capture/capture_follow_ups.h"

#include <QObject>
#include <QString>
#include <functional>

namespace glimso {

class StepRecorder;

// The application's follow-ups of a capture: the shared step recorder, the history
// folder, and the editor, preview and support count that the controller plugs in.
class AppCaptureFollowUps : public CaptureFollowUps {
public:
    AppCaptureFollowUps(StepRecorder& recorder, std::function<QString()> historyFolder);

    bool recordingSteps() const override;
    std::optional<QString> addStep(const QImage& image, const QByteArray& png) override;
    QString stepFailure() const override;
    std::optional<QString> addToHistory(const QImage& image, const QByteArray& png) override;
    // "capture-<ms>.png" in the folder "Glimso" of the system's temporary directory.
    std::optional<QString> writeTemporaryCopy(const QImage& image, const QByteArray& png) override;
    void openEditor(const QString& file) override;
    void showPreview(const QImage& image, const QString& file) override;
    // Queued: the count comes after the session has fully ended.
    void countCapture() override;
    void notify(const CaptureNotice& notice) override;

    std::function<void(const QString& file)> editorOpener;
    std::function<void(const QImage& image, const QString& file)> previewShower;
    std::function<void()> captureCounter;
    std::function<void(const CaptureNotice& notice)> notifier;

private:
    StepRecorder& m_recorder;
    std::function<QString()> m_historyFolder;
    QObject m_queue; // the queued count dies with the follow-ups
};

} // namespace glimso
