#pragma once

#include "capture/capture_context.h"
#include "capture/capture_follow_ups.h"
#include "capture/direct_capture.h"
#include "capture/pick_session.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace glimso {

class AppSettings;
class ScrollCapture;
class Detector;
struct LastRegion;
struct Platform;

// One image capture from the command to the saved file: the pick (or a stored or scripted
// region), then a clean capture of the window where that is allowed (else a crop of the
// frozen screen), the pipeline and the outputs. Ends by calling onFinish exactly once.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    CaptureSession(Platform& platform, Detector& detector, AppSettings& settings,
                   QObject* parent = nullptr);
    ~CaptureSession() override;

    std::function<void()> onFinish;
    // Set for a capture a script asked for: the outcome goes back to it, and a failure is
    // logged and reported there instead of shown in an alert. Called before onFinish.
    std::function<void(const DirectCaptureOutcome&)> onOutcome;

    // Called with true when text recognition has started off the main thread, and with
    // false when it is over (before onFinish), so that the tray can show it is working.
    std::function<void(bool)> onRecognizing;
    // Called with true when the desktop asks the user before it gives the screens (a
    // permission nobody has answered yet): the capture waits for the answer, which may take
    // minutes, and Glimso goes on meanwhile. Called with false when that is over.
    std::function<void(bool)> onWaitingForPermission;
    // A pick that failed because the desktop withdrew screen access (a portal's refusal):
    // the permissions window takes the place of the "Capture failed" alert.
    std::function<void()> onScreenAccessMissing;

    // Steps and history; none: the capture is only saved.
    CaptureFollowUps* followUps = nullptr;

    // Freezes the screens and lets the user pick; in text mode the pick's text is copied
    // instead of an image saved.
    void begin(bool textMode = false);
    // The same, for a scrolling capture of the picked area.
    void beginScroll();
    // While a scrolling capture runs: the frames taken so far after each one, then 0.
    std::function<void(int frames)> onScrollProgress;
    // The stored region again, without the overlay; the region is not stored again.
    void recapture(const LastRegion& region);
    // A screen, region, window or the last region, without the overlay.
    void captureDirect(const DirectCapture& request);

    // Ends the session early where that loses nothing: a pick in progress ends as Esc
    // would, a freeze still waiting on the desktop is given up, an open failure alert
    // closes. A capture past its pick goes on to its end, so no file is left half-written.
    void cancel();

private:
    // The overlays must be off the screen, and the application under them repainted,
    // before a fresh capture of a window.
    static constexpr int kCleanCaptureDelayMs = 180;
    // The overlays must be gone, and the application repainted, before the first frame.
    static constexpr int kScrollStartDelayMs = 250;

    // Freezes the screens for a capture without the overlay, then goes on with `next`; a
    // failure ends the session. The freeze may wait on the desktop.
    void freezeThen(std::function<void(const std::vector<FrozenDisplay>&)> next);
    // A screen, region or window of the frozen screens, as captureDirect asked.
    void captureFrozen(const DirectCapture& request, const std::vector<FrozenDisplay>& displays);
    void complete(PickSession::Result pick);
    void completeText(const Selection& selection, const FrozenDisplay& display,
                      std::optional<Point> point);
    void process(const Selection& selection, const FrozenDisplay& display,
                 const std::optional<QString>& app, const std::vector<MenuShot>& menuShots,
                 int cleanCaptureDelayMs);
    void completeScroll(const PickSession::Result& pick);
    void scrollCapture(const Selection& selection, const FrozenDisplay& display, const std::optional<QString>& app);
    void runScroll(const Selection& selection, const FrozenDisplay& display, const std::optional<QString>& app);
    // Asks the desktop, where it asks, for the pointer (once a session); `then` learns
    // whether it had to wait for the answer. A refusal fails the session.
    void prepareScrolling(std::function<void(bool asked)> then);
    void save(const QImage& image, const std::optional<QString>& app, const CaptureContext& context);
    // While steps are recorded a capture becomes the next step instead of a saved file.
    bool capturesBecomeSteps() const;
    void finishAsStep(const QImage& processed, const std::optional<QString>& app);
    // Everything after a normal save, in order: history, editor or preview, sound, the
    // outcome and finish, then the support count. `png` is the encoded capture when the
    // save made one; `saved` the saved file, if any; `copied` whether it is on the clipboard.
    void followUpSave(const QImage& processed, const std::optional<QString>& saved, const QByteArray& png,
                      bool copied);
    // The notification of a finished capture, when the setting asks for one.
    void notify(const CaptureNotice& notice);
    void fail(const QString& message, bool permissionHint);
    void finish();

    Platform& m_platform;
    Detector& m_detector;
    AppSettings& m_settings;
    QPointer<PickSession> m_pick;
    QPointer<PendingGrab> m_freeze; // a capture without the overlay
    QPointer<QObject> m_alert;
    QPointer<ScrollCapture> m_scroll;
    bool m_scrollMode = false;
    bool m_scrollPrepared = false; // the desktop lets the pointer be driven
    std::optional<QString> m_outputPath; // a script's -o file instead of the save folder
    bool m_finished = false;
};

} // namespace glimso
