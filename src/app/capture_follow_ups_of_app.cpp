#include "app/capture_follow_ups_of_app.h"

#include "steps/capture_history.h"
#include "steps/step_recorder.h"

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

std::optional<QString> AppCaptureFollowUps::addToHistory(const QImage& image, const QByteArray& png)
{
    return CaptureHistory::add(m_historyFolder(), image, png);
}

} // namespace glimso
