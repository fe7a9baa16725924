#pragma once

#include "core/geometry.h"
#include "core/window_info.h"
#include "selection/candidate.h"
#include "selection/overlay_label.h"
#include "settings/setting_enums.h"

#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <vector>

namespace glimso {

class Detector;

// Everything one display's overlay knows and decides, without a widget: the candidates
// under the pointer, stepping between them, the dragged or nudged rectangle, the size lock
// and the final Selection. The overlay widget feeds it events and draws what it says.
// Main thread only.
class OverlayModel {
public:
    struct Inputs {
        Rect bounds;                    // the display, global points (= view coordinates)
        std::vector<WindowInfo> windows; // on-screen windows, front to back
        std::vector<WindowInfo> menus;   // open menu windows
        SizeLock sizeLock = SizeLock::off;
        std::optional<Size> lastSize;    // size of the last captured region
        bool snapToEdges = false;
        QString axWarning;               // appended to the hint line; "" when accessibility is on
        PickMode mode = PickMode::image; // what the hint line says the pick is for
    };

    OverlayModel(Detector& detector, Inputs inputs);

    // Callbacks, set by the capture session. An unset callback does nothing.
    std::function<void(std::optional<Selection>)> onDone; // nothing = cancelled
    std::function<void(Selection)> onText;                // "copy text"
    std::function<void()> onActivate;                     // this overlay became the active one
    // Where "detect" log lines go; AppLog by default, a list in tests.
    std::function<void(const QString&)> log;

    // --- Candidates and picking -------------------------------------------------------
    void rebuild(bool axCached);
    // Whether the last accessibility query was less than 2 points from the pointer.
    bool canReuseAX() const;
    void changeLevel(int delta);
    std::optional<Rect> selection() const;
    std::optional<Selection> result() const;
    void setVisualRects(std::vector<Rect> rects);

    // --- Events (points are global) ---------------------------------------------------
    void placedInWindow(Point pointer); // mouse = pointer, rebuild, redraw
    void pointerMoved(Point p);
    void mouseDown(Point p);
    void mouseDragged(Point p);
    void mouseUp(Point p);
    void rightMouseDown();
    // Vertical scroll delta; `precise` for touchpad pixel deltas (18 per step), else lines.
    void scrolled(double deltaY, bool precise);
    // Alt held: default to the smallest candidate.
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // True when the key was handled; Qt key codes. Shift+arrows move by 1 point,
    // Shift+Ctrl+arrows resize.
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void nudge(double dx, double dy, bool resize);
    void setActive(bool active); // from the session; activation by events calls onActivate

    // --- State, read by the widget and the tests ---------------------------------------
    const Inputs& inputs() const { return m_in; }
    const std::vector<Candidate>& candidates() const { return m_candidates; }
    int level() const { return m_level; }
    int userOffset() const { return m_userOffset; }
    bool deepest() const { return m_deepest; }
    bool isActive() const { return m_active; }
    Point mouse() const { return m_mouse; }
    const std::optional<Rect>& dragRect() const { return m_dragRect; }
    bool nudged() const { return m_nudged; }
    const std::optional<Point>& clickPoint() const { return m_clickPoint; }
    const std::optional<WindowInfo>& hoveredWindow() const { return m_hovered; }
    const std::vector<Candidate>& cachedAX() const { return m_cachedAX; }
    const std::vector<Candidate>& seenTransient() const { return m_seenTransient; }
    const std::vector<Rect>& visualRects() const { return m_visualRects; }
    double scrollAccum() const { return m_scrollAccum; }
    // Bumped on every change that affects the picture; the widget repaints when it moves.
    quint64 revision() const { return m_revision; }

private:
    void activate();
    void redraw() { ++m_revision; }
    void logCandidates(int chosen, const QString& reason, const QStringList& merged);
    void queryAccessibility(int pid, const Rect& clip);
    QString visionUnderCursor() const;
    void say(const QString& line) const; // through `log`, when set

    Detector& m_detector;
    Inputs m_in;
    std::vector<Rect> m_visualRects;
    Point m_mouse{0, 0};
    std::vector<Candidate> m_candidates;
    int m_level = 1;
    int m_userOffset = 0;
    std::optional<Rect> m_lastDefaultRect;
    bool m_deepest = false;
    double m_scrollAccum = 0;
    std::optional<Point> m_dragStart;
    std::optional<Rect> m_dragRect;
    std::optional<Point> m_lastHitPoint;
    std::optional<WindowInfo> m_hovered;
    std::vector<Candidate> m_cachedAX;
    std::vector<Candidate> m_seenTransient;
    std::set<int> m_seededPids;
    // The focus chain's log lines per application: the overlay holds the keyboard, so the
    // focus cannot move during a pick, and asking again on every new default pick cost a
    // round of accessibility calls per pointer move.
    std::map<int, QStringList> m_focusLog;
    bool m_nudged = false;
    std::optional<Point> m_clickPoint;
    bool m_active = false;
    quint64 m_revision = 0;
};

} // namespace glimso
