#pragma once

#include "capture/capture_context.h"
#include "capture/pick_session.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace glimso {

class AppSettings;
class Detector;
struct Platform;

// One image capture from the command to the saved file: the pick, then a clean capture
// of the picked window where the overlay allows it (else a crop of the frozen screen),
// the pipeline and the outputs. Ends by calling onFinish exactly once.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    CaptureSession(Platform& platform, Detector& detector, AppSettings& settings,
                   QObject* parent = nullptr);

    std::function<void()> onFinish;

    void begin();

private:
    void complete(PickSession::Result pick);
    void save(const QImage& image, const std::optional<QString>& app, const CaptureContext& context);
    void fail(const QString& message, bool permissionHint);
    void finish();

    Platform& m_platform;
    Detector& m_detector;
    AppSettings& m_settings;
    QPointer<PickSession> m_pick;
    bool m_finished = false;
};

} // namespace glimso
