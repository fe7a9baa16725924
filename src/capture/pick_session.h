#pragma once

#include "capture/screen_grabber.h"
#include "selection/candidate.h"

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

    // Freezes and shows the overlays; false (with `error` set) when nothing could be frozen.
    // In text mode every pick ends as a request for text.
    bool start(QString* error, bool textMode = false);

    // Called once, on the main thread, when the pick ends; the overlays are gone by then.
    std::function<void(Result)> onFinished;
    // A pick for a scrolling capture says so on the overlay; text mode says so by itself.
    bool forScrolling = false;

    // Ends the pick as Esc would.
    void cancel() { finish(std::nullopt, false); }

private:
    static constexpr int kImageAnalysisLatestMs = 150;

    void startImageAnalysis();
    void finish(std::optional<Selection> selection, bool text,
                std::optional<Point> textPoint = std::nullopt);

    Platform& m_platform;
    Detector& m_detector;
    const AppSettings& m_settings;
    std::vector<FrozenDisplay> m_displays;
    std::vector<MenuShot> m_menuShots;
    std::vector<WindowInfo> m_windows;
    std::vector<std::unique_ptr<OverlayWindow>> m_overlays;
    bool m_finished = false;
};

} // namespace glimso
