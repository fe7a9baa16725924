#pragma once

#include "core/frozen_display.h"
#include "selection/overlay_model.h"
#include "selection/overlay_painter.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QScreen;

namespace glimso {

// The window over one display during a pick: frameless, above everything (panels and
// docks included, the window manager is bypassed), showing the frozen image. It hands
// pointer, wheel and key events to its model in global points and repaints when the
// model's picture changes. The active overlay holds the keyboard and pointer grabs; every
// way out (hide, close, destruction) gives them back, and the X server drops them with
// the connection should the process die.
//
// The model's callbacks may hide the overlays, but must not delete them: use
// deleteLater().
class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    // `frozen` has the display's pixel density; `screen` is the display's screen.
    OverlayWindow(std::unique_ptr<OverlayModel> model, QImage frozen, QScreen* screen);
    ~OverlayWindow() override;

    OverlayModel& model() { return *m_model; }
    const OverlayModel& model() const { return *m_model; }
    // The display this window covers, in global points.
    const Rect& displayBounds() const { return m_bounds; }

    // Takes a new pick on the same display into a window kept from an earlier one.
    void reload(std::unique_ptr<OverlayModel> model, QImage frozen);
    // Hides the window and lets go of its pick: the frozen image now, the model once the
    // current event is over (its callback may be what retires the window).
    void retire();

    // While kept hidden: lets go of this process's pages of the backing store where the
    // display server shares them (they come back unchanged at the next paint). Returns the
    // bytes so parked, 0 when the backing store is this process's alone.
    size_t parkBackingStore();

    // Shows the overlay over its screen and places the model under the pointer.
    void present();
    // The overlays of the other displays. While this one holds the pointer, a plain move
    // over another display goes to that display's overlay, which then takes over.
    void setPeers(const std::vector<OverlayWindow*>& peers);
    // Repaints and moves the grabs after changes made to the model from outside (the
    // session's setActive or setVisualRects). Also runs on a short timer while shown.
    void syncWithModel();
    // Whether the X server granted the keyboard and pointer grabs to this overlay.
    bool holdsInputGrab() const { return m_inputGrabbed; }

signals:
    // The first full frame of this pick has been drawn (sent from inside the paint, before
    // the toolkit puts it on the screen: connect queued to act after that).
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Point toGlobal(const QPointF& local) const;
    OverlayWindow* peerAt(Point global) const;
    void grabInput();
    void releaseInput();
    void populateBackingStore();

    std::unique_ptr<OverlayModel> m_model; // null while retired
    QImage m_frozen;
    Rect m_bounds;
    OverlayPainter m_painter;
    std::vector<QPointer<OverlayWindow>> m_peers;
    QTimer m_syncTimer;
    quint64 m_seenRevision = ~quint64(0);
    std::optional<OverlayPainter::Frame> m_shownFrame; // what the screen shows, once painted
    bool m_inputGrabbed = false;
    bool m_backingStorePopulated = false;
    bool m_leftPressed = false; // the left button went down on this overlay
};

// The screen whose geometry is the display's rectangle, or none.
QScreen* screenForDisplay(const Rect& display);

// One overlay per frozen display that has a screen, each with its own model built from
// `shared` with the display's bounds; the overlays know each other as peers. Windows kept
// on the OverlayShelf are used again.
std::vector<std::unique_ptr<OverlayWindow>> makeOverlayWindows(
    Detector& detector, const std::vector<FrozenDisplay>& displays,
    const OverlayModel::Inputs& shared);

} // namespace glimso
