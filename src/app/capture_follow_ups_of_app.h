#pragma once

#include "capture/capture_follow_ups.h"

#include <QString>
#include <functional>

namespace glimso {

class StepRecorder;

// The application's follow-ups of a capture: the shared step recorder and the history
// folder.
class AppCaptureFollowUps : public CaptureFollowUps {
public:
    AppCaptureFollowUps(StepRecorder& recorder, std::function<QString()> historyFolder);

    bool recordingSteps() const override;
    std::optional<QString> addStep(const QImage& image, const QByteArray& png) override;
    std::optional<QString> addToHistory(const QImage& image, const QByteArray& png) override;

private:
    StepRecorder& m_recorder;
    std::function<QString()> m_historyFolder;
};

} // namespace glimso
