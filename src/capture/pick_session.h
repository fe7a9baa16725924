#pragma once

#include "capture/pending_grab.h"
#include "capture/screen_grabber.h"
#include "selection/candidate.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace glimso {

class AppSettings;
class Detector;
class OverlayWindow;
struct Platform;

// The picking half of a capture: freezes every display, takes the open menus, shows one
// overlay per display and ends with the user's Selection (or nothing when cancelled).
// Image analysis runs in the background and reaches the overlays when it is done.
class PickSession : public QObject {
    Q_OBJECT
public:
    struct Result {
        std::optional<Selection> selection; // nothing: cancelled
        bool textRequested = false;         // text mode, or ended with "copy text"
        // For text: the point whose paragraph is wanted (global points), when there is one.
        std::optional<Point> textPoint;
        std::vector<FrozenDisplay> displays;
        std::vector<MenuShot> menuShots;
        std::vector<WindowInfo> windows; // on-screen windows at the freeze, front to back
    };

    PickSession(Platform& platform, Detector& detector, const AppSettings& settings,
                QObject* parent = nullptr);
    ~PickSession() override;

    // Freezes and shows the overlays. The freeze may wait on the desktop; the event loop
    // goes on meanwhile. In text mode every pick ends as a request for text.
    void start(bool textMode = false);

    // Called once, on the main thread, when the pick ends; the overlays are gone by then.
    std::function<void(Result)> onFinished;
    // A pick for a scrolling capture says so on the overlay; text mode says so by itself.
    bool forScrolling = false;
    // Called once instead, with why, when nothing could be frozen or shown.
    std::function<void(const QString& error)> onFailed;
    // True while the desktop asks the user before it gives the frozen screens; false when
    // that is over.
    std::function<void(bool asking)> onAskingUser;

    // Ends the pick as Esc would; a freeze still waiting is given up.
    void cancel() { finish(std::nullopt, false); }

private:
    static constexpr int kImageAnalysisLatestMs = 150;

    // The frozen screens came: the menus alone, then the overlays.
    void present(PendingGrab::Result grabbed);
    void startImageAnalysis();
    void finish(std::optional<Selection> selection, bool text,
                std::optional<Point> textPoint = std::nullopt);

    Platform& m_platform;
    Detector& m_detector;
    const AppSettings& m_settings;
    std::vector<FrozenDisplay> m_displays;
    std::vector<MenuShot> m_menuShots;
    std::vector<WindowInfo> m_windows;
    std::vector<WindowInfo> m_menus;
    std::vector<std::unique_ptr<OverlayWindow>> m_overlays;
    PendingGrab* m_grab = nullptr; // a child
    QElapsedTimer m_timer;
    bool m_textMode = false;
    bool m_finished = false;
};

} // namespace glimso
