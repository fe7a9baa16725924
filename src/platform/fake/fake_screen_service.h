#pragma once

#include "platform/screen_service.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace glimso {

// Scripted displays and windows. Displays show a fixed image or whatever a callback draws
// at the moment of the capture (a page that scrolls, say); windows captured alone show
// their own image. Every capture is recorded.
class FakeScreenService : public ScreenService {
public:
    struct Capture {
        enum class Kind { region, window, application } kind;
        Rect region;            // region and application captures
        WindowIds leaveOut;     // region captures
        uint32_t windowId = 0;  // window captures
        int32_t pid = 0;        // application captures
    };

    // Adds a display; its content is `image` (scaled to the display's pixel size when it is
    // not already of that size).
    void addDisplay(const DisplayInfo& display, const QImage& image);
    // The display's content comes from `draw` at every capture from now on.
    void setDisplayContent(uint32_t displayId, std::function<QImage()> draw);
    void removeDisplay(uint32_t displayId);

    // A window for captureWindow() and captureApplicationRegion(): windows added later lie
    // in front of earlier ones. The image covers `rect`.
    void addWindow(uint32_t id, int32_t pid, const Rect& rect, const QImage& image);
    void removeWindow(uint32_t id);

    // Every capture fails with `error` until cleared with nothing.
    void setFailure(std::optional<QString> error);
    // Runs at every failed region capture (as a desktop that refuses revokes access).
    void onFailedCapture(std::function<void()> effect) { m_failureEffect = std::move(effect); }

    // Region captures from now on wait, as a desktop that answers in its own time does,
    // until released, until the service is told to stop waiting (they then fail, until
    // captureWait() is asked again), or for kHoldLimitMs at most (a test that never releases
    // must not hang). Meanwhile captureWait() says `wait`.
    void holdCaptures(CaptureWait wait);
    // The held captures go on, and the next ones are not held.
    void releaseCaptures();
    // Region captures held right now.
    int capturesHeld() const;
    // How often stopWaiting() was called.
    int stopsHeard() const;
    static constexpr int kHoldLimitMs = 5000;

    std::vector<Capture> captures() const;

    std::vector<DisplayInfo> displays() override;
    ScreenImage captureRegion(const Rect& region, const WindowIds& leaveOut) override;
    ScreenImage captureWindow(uint32_t windowId) override;
    ScreenImage captureApplicationRegion(const Rect& region, int32_t pid) override;
    CaptureWait captureWait() override;
    void stopWaiting() override;
    size_t parkBuffers() override;
    void releaseBuffers() override;
    int buffersReleased() const;
    int buffersParked() const;

private:
    struct Display {
        DisplayInfo info;
        QImage image;
        std::function<QImage()> draw;
    };
    struct Window {
        uint32_t id;
        int32_t pid;
        Rect rect;
        QImage image;
    };

    QImage displayImage(const Display& display) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::optional<CaptureWait> m_hold;
    int m_held = 0;
    int m_stops = 0;
    bool m_stopped = false;
    std::vector<Display> m_displays;
    std::vector<Window> m_windows; // back to front
    std::optional<QString> m_failure;
    std::function<void()> m_failureEffect;
    std::vector<Capture> m_captures;
    int m_buffersReleased = 0;
    int m_buffersParked = 0;
};

} // namespace glimso
