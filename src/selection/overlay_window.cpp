#include "selection/overlay_window.h"

#include "selection/overlay_shelf.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>
#include <cmath>

namespace glimso {

namespace {

// Often enough to catch the session's changes and a grab refused a moment ago.
constexpr int kSyncIntervalMs = 30;
// A wheel notch: angle deltas come in eighths of a degree, 15 degrees a notch.
constexpr double kAnglePerLine = 120;

// Wayland gives a client neither global grabs nor a say in where its windows go: an
// overlay is a full-screen window on its output, and the compositor gives it the keyboard.
bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The page-aligned range of an image's pixels.
std::pair<uintptr_t, uintptr_t> pageRange(const QImage& image)
{
    const auto page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = uintptr_t(image.constBits()) / page * page;
    const auto end = uintptr_t(image.constBits()) + uintptr_t(image.sizeInBytes());
    return {begin, end};
}

// Whether [begin, end) lies in one shared mapping of this process ("rw-s" in the maps).
bool inSharedMapping(uintptr_t begin, uintptr_t end)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    // Read whole: a file of /proc says it is empty until read.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash < 0 || space < dash) continue;
        bool ok1 = false, ok2 = false;
        const uintptr_t from = uintptr_t(line.left(dash).toULongLong(&ok1, 16));
        const uintptr_t to = uintptr_t(line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16));
        if (!ok1 || !ok2 || begin < from || begin >= to) continue;
        return end <= to && line.mid(space + 1, 4) == "rw-s";
    }
    return false;
}

QRect toQRect(const Rect& r)
{
    return QRect(int(std::round(r.x())), int(std::round(r.y())), int(std::round(r.width())),
                 int(std::round(r.height())));
}

} // namespace

OverlayWindow::OverlayWindow(std::unique_ptr<OverlayModel> model, QImage frozen, QScreen* screen)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , m_model(std::move(model))
    , m_frozen(std::move(frozen))
    , m_bounds(m_model->inputs().bounds)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setWindowTitle(tr("Glimso overlay"));
    setWindowRole(QStringLiteral("overlay"));
    if (screen) setScreen(screen);
    setGeometry(toQRect(m_bounds));

    m_syncTimer.setInterval(kSyncIntervalMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &OverlayWindow::syncWithModel);
}

OverlayWindow::~OverlayWindow() { releaseInput(); }

void OverlayWindow::reload(std::unique_ptr<OverlayModel> model, QImage frozen)
{
    m_model = std::move(model);
    m_frozen = std::move(frozen);
    m_seenRevision = ~quint64(0);
    m_shownFrame.reset();
    m_leftPressed = false;
    m_peers.clear();
}

void OverlayWindow::retire()
{
    hide();
    m_frozen = QImage(); // the frame goes back to its pool
    m_peers.clear();
    if (m_model) {
        std::shared_ptr<OverlayModel> dying(std::move(m_model));
        QTimer::singleShot(0, QCoreApplication::instance(), [dying] {});
    }
}

void OverlayWindow::present()
{
    if (onWayland())
        showFullScreen();
    else
        show();
    raise();
    const QPoint pointer = QCursor::pos();
    m_model->placedInWindow(Point{double(pointer.x()), double(pointer.y())});
    m_syncTimer.start();
    syncWithModel();
}

void OverlayWindow::setPeers(const std::vector<OverlayWindow*>& peers)
{
    m_peers.clear();
    for (OverlayWindow* peer : peers)
        if (peer && peer != this) m_peers.emplace_back(peer);
}

void OverlayWindow::syncWithModel()
{
    if (!m_model) return;
    if (m_model->revision() != m_seenRevision) {
        m_seenRevision = m_model->revision();
        OverlayPainter::Frame next = m_painter.frame(*m_model);
        if (!m_shownFrame) {
            update();
        } else {
            const Rect& bounds = m_model->inputs().bounds;
            const Rect changed = OverlayPainter::changedArea(*m_shownFrame, next, bounds);
            if (!changed.isNull())
                update(QRectF(changed.x() - bounds.x(), changed.y() - bounds.y(), changed.width(),
                              changed.height())
                           .toAlignedRect());
        }
        if (m_shownFrame) m_shownFrame = std::move(next);
    }
    if (!isVisible()) return;
    if (m_model->isActive()) {
        if (!m_inputGrabbed) grabInput();
    } else {
        releaseInput();
    }
}

void OverlayWindow::grabInput()
{
    QWindow* handle = windowHandle();
    if (!handle) return;
    if (onWayland()) {
        activateWindow();
        m_inputGrabbed = true; // nothing more to ask for, and nothing to ask again
        return;
    }
    if (QWidget::keyboardGrabber() != this) {
        activateWindow();
        grabKeyboard();
    }
    if (QWidget::mouseGrabber() != this) grabMouse();
    // QWidget's grabs do not say whether the server agreed; another client may hold a
    // grab for a moment (a closing menu), and the sync timer asks again.
    m_inputGrabbed = handle->setKeyboardGrabEnabled(true) && handle->setMouseGrabEnabled(true);
}

void OverlayWindow::releaseInput()
{
    // Only our own grabs: releasing on X drops the whole client's grab, which may by now
    // belong to the overlay of another display.
    if (QWidget::keyboardGrabber() == this) releaseKeyboard();
    if (QWidget::mouseGrabber() == this) releaseMouse();
    m_inputGrabbed = false;
}

void OverlayWindow::hideEvent(QHideEvent* event)
{
    m_syncTimer.stop();
    releaseInput();
    QWidget::hideEvent(event);
}

Point OverlayWindow::toGlobal(const QPointF& local) const
{
    const Rect& bounds = m_model->inputs().bounds;
    return Point{bounds.minX() + local.x(), bounds.minY() + local.y()};
}

OverlayWindow* OverlayWindow::peerAt(Point global) const
{
    for (const QPointer<OverlayWindow>& peer : m_peers)
        if (peer && peer->isVisible() && peer->m_model && peer->m_model->inputs().bounds.contains(global))
            return peer.data();
    return nullptr;
}

// The first frame covers the whole display, in a backing store that is new memory: asking
// the kernel for all of its pages in one call saves a fault for every 4 KiB, which under a
// hypervisor cost more than the drawing itself (at 4K, over 100 ms).
void OverlayWindow::populateBackingStore()
{
    m_backingStorePopulated = true;
    auto* image = backingStore() ? dynamic_cast<QImage*>(backingStore()->paintDevice()) : nullptr;
    if (!image || image->isNull()) return;
    const auto [begin, end] = pageRange(*image);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

size_t OverlayWindow::parkBackingStore()
{
    if (isVisible()) return 0;
    auto* image = backingStore() ? dynamic_cast<QImage*>(backingStore()->paintDevice()) : nullptr;
    if (!image || image->isNull()) return 0;
    const auto [begin, end] = pageRange(*image);
    // Private memory would lose its contents here and count against us all the same.
    if (!inSharedMapping(begin, end)) return 0;
    if (::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED) != 0) return 0;
    m_backingStorePopulated = false; // the next paint asks for the pages again, in one call
    return end - begin;
}

void OverlayWindow::paintEvent(QPaintEvent* event)
{
    if (!m_model) return;
    if (!m_backingStorePopulated) populateBackingStore();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    m_painter.paint(painter, *m_model, m_frozen);
    const bool first = !m_shownFrame;
    m_shownFrame = m_painter.frame(*m_model);
    if (first) emit firstFramePainted();
}

// Every handler keeps a guard: a model callback may close the capture, and with it this
// window, before the handler is done.
// A Wayland desktop tells where the pointer is only as it enters the overlay: before that,
// QCursor::pos() is where Glimso's windows last saw it, and a pointer that stays still
// would pick there.
void OverlayWindow::enterEvent(QEnterEvent* event)
{
    if (!m_model || m_leftPressed) return;
    const QPointer<OverlayWindow> self(this);
    m_model->pointerMoved(toGlobal(event->position()));
    if (self) syncWithModel();
}

void OverlayWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model) return;
    const QPointer<OverlayWindow> self(this);
    const Point global = toGlobal(event->position());
    if (m_leftPressed) {
        // A drag stays with the display it started on; the corner is clamped there.
        m_model->mouseDragged(global);
    } else if (OverlayWindow* peer = m_model->inputs().bounds.contains(global) ? nullptr : peerAt(global)) {
        // Under our pointer grab every move comes here, also those over other displays.
        const QPointer<OverlayWindow> other(peer);
        peer->m_model->pointerMoved(global);
        if (other) other->syncWithModel();
    } else {
        m_model->pointerMoved(global);
    }
    if (self) syncWithModel();
}

void OverlayWindow::mousePressEvent(QMouseEvent* event)
{
    if (!m_model) return;
    const QPointer<OverlayWindow> self(this);
    if (event->button() == Qt::LeftButton) {
        m_leftPressed = true;
        m_model->mouseDown(toGlobal(event->position()));
    } else if (event->button() == Qt::RightButton) {
        m_model->rightMouseDown();
    }
    if (self) syncWithModel();
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_model || event->button() != Qt::LeftButton || !m_leftPressed) return;
    m_leftPressed = false;
    const QPointer<OverlayWindow> self(this);
    m_model->mouseUp(toGlobal(event->position()));
    if (self) syncWithModel();
}

void OverlayWindow::wheelEvent(QWheelEvent* event)
{
    if (!m_model) return;
    const QPointer<OverlayWindow> self(this);
    // Touchpads report pixels; wheels report angles, a line per notch.
    if (!event->pixelDelta().isNull())
        m_model->scrolled(event->pixelDelta().y(), true);
    else
        m_model->scrolled(event->angleDelta().y() / kAnglePerLine, false);
    if (self) syncWithModel();
}

void OverlayWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_model) return;
    const QPointer<OverlayWindow> self(this);
    // The modifiers of an Alt event already say whether Alt is now down.
    if (event->key() == Qt::Key_Alt)
        m_model->modifiersChanged(event->modifiers());
    else if (!m_model->keyPressed(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
    if (self) syncWithModel();
}

void OverlayWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_model) return;
    const QPointer<OverlayWindow> self(this);
    if (event->key() == Qt::Key_Alt)
        m_model->modifiersChanged(event->modifiers());
    else
        QWidget::keyReleaseEvent(event);
    if (self) syncWithModel();
}

QScreen* screenForDisplay(const Rect& display)
{
    const QRect wanted = toQRect(display);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry() == wanted) return screen;
    // A compositor that lays its outputs out in pixels (mutter) gives Qt a screen that is
    // the display's points times its scale, at the same place.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        if (screen->devicePixelRatio() > 1 && g.topLeft() == wanted.topLeft()
            && g.size() == (QSizeF(wanted.size()) * screen->devicePixelRatio()).toSize())
            return screen;
    }
    return nullptr;
}

std::vector<std::unique_ptr<OverlayWindow>> makeOverlayWindows(
    Detector& detector, const std::vector<FrozenDisplay>& displays,
    const OverlayModel::Inputs& shared)
{
    std::vector<std::unique_ptr<OverlayWindow>> windows;
    for (const FrozenDisplay& display : displays) {
        QScreen* screen = screenForDisplay(display.rect);
        if (!screen) continue;
        OverlayModel::Inputs inputs = shared;
        inputs.bounds = display.rect;
        auto model = std::make_unique<OverlayModel>(detector, std::move(inputs));
        std::unique_ptr<OverlayWindow> kept = OverlayShelf::shared().take(display.rect);
        if (kept && kept->screen() != screen) kept.release()->deleteLater();
        if (kept) {
            kept->reload(std::move(model), display.image);
            windows.push_back(std::move(kept));
        } else {
            windows.push_back(std::make_unique<OverlayWindow>(std::move(model), display.image, screen));
        }
    }
    std::vector<OverlayWindow*> all;
    for (const auto& w : windows) all.push_back(w.get());
    for (const auto& w : windows) w->setPeers(all);
    return windows;
}

} // namespace glimso
