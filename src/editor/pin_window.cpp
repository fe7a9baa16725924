/*
 * Shows an image in a frameless window that stays on top and can be dragged, zoomed, copied and
 * closed. The geometry model holds position and zoom; input handlers change the model, and
 * applyGeometry() then rounds its frame onto the real window. The window manager may move the
 * window without the model knowing, so zooming first reads the real position back. Windows are
 * made through pin() or open() and delete themselves when closed.
 */
#include "editor/pin_window.h"

#include "editor/editor_window.h"
#include "platform/clipboard.h"
#include "platform/sound_service.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace {

// The screen under the pointer, where a pin appears.
QScreen* pointerScreen()
{
    // The pointer can lie on no screen, and the primary one is then used; that can be null too, so
    // callers test the result.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Turns image pixels into points by the screen's scale, then centres on the pointer.
Point pinOrigin(QScreen* screen, Size imagePixels, double scale)
{
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const double w = imagePixels.width / scale;
    const double h = imagePixels.height / scale;
    const QPoint pointer = QCursor::pos();
    // Centred on the pointer, but kept on the screen as far as it fits.
    const double x = std::clamp(pointer.x() - w / 2, double(available.left()), std::max(double(available.left()), available.right() + 1 - w));
    // On a screen 800 high, a pin 300 high with the pointer at 750 would start at 600 and is moved
    // up to 500. The max keeps the bounds in order when the pin is taller than the screen, which
    // then starts at the top.
    const double y = std::clamp(pointer.y() - h / 2, double(available.top()), std::max(double(available.top()), available.bottom() + 1 - h));
    return {x, y};
}

} // namespace

// geometry_ is first built from image_, not from the moved parameter, so image_ must be declared
// before it. Its scale of 1 is a placeholder until the screen is known.
PinWindow::PinWindow(QImage image, Clipboard& clipboard, SoundService& sounds, const QString& name)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      image_(std::move(image)), clipboard_(clipboard), sounds_(sounds),
      geometry_({double(image_.width()), double(image_.height())}, 1)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowRole(QStringLiteral("pin"));
    setWindowTitle(name.isEmpty() ? tr("Pinned Image") : tr("Pinned · %1").arg(name));
    setAccessibleName(windowTitle());
    setAccessibleDescription(tr("Drag to move, wheel to zoom, Ctrl+C to copy, Esc or double-click to close"));
    setFocusPolicy(Qt::StrongFocus);

    QScreen* screen = pointerScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1;
    const Size pixels{double(image_.width()), double(image_.height())};
    geometry_ = PinGeometry(pixels, scale, pinOrigin(screen, pixels, scale));
    applyGeometry();
}

// A null image beeps and gives no window. Otherwise the window belongs to itself, and the
// clipboard and sounds must outlive it.
PinWindow* PinWindow::pin(QImage image, Clipboard& clipboard, SoundService& sounds, const QString& name)
{
    if (image.isNull()) {
        sounds.beep();
        return nullptr;
    }
    auto* window = new PinWindow(std::move(image), clipboard, sounds, name);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Reads the file as the editor does, so both accept the same images and report the same errors.
PinWindow* PinWindow::open(const QString& path, Clipboard& clipboard, SoundService& sounds, QString* error)
{
    QString why;
    auto image = EditorWindow::readImage(path, &why);
    if (!image) {
        if (error) *error = why;
        sounds.beep();
        return nullptr;
    }
    return pin(std::move(*image), clipboard, sounds, QFileInfo(path).fileName());
}

void PinWindow::applyGeometry()
{
    const Rect frame = geometry_.frame();
    // Rounding a thin image could give 0, so each side is at least 1.
    setGeometry(int(std::lround(frame.x())), int(std::lround(frame.y())), std::max(1, int(std::lround(frame.width()))),
                std::max(1, int(std::lround(frame.height()))));
}

void PinWindow::copyImage()
{
    if (!clipboard_.setImage(image_)) sounds_.beep();
}

void PinWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // At 100 % the window's device pixels are the image's pixels; other zooms are smoothed.
    if (geometry_.zoom() != 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), image_, QRectF(image_.rect()));
}

void PinWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Remembers where a drag might begin; the offset stays empty until the pointer has moved far
    // enough.
    pressedAt_ = event->globalPosition().toPoint();
    dragOffset_.reset();
}

void PinWindow::mouseMoveEvent(QMouseEvent* event)
{
    // With no remembered press there is nothing to drag, which is also the state after a system
    // move has taken over.
    if (!(event->buttons() & Qt::LeftButton) || !pressedAt_) return;
    const QPoint global = event->globalPosition().toPoint();
    if (!dragOffset_) {
        // Only a real drag moves: a click or a double click stays a click.
        if ((global - *pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
        // Measured from the press, not from the present position, so the distance covered before
        // the drag began is not lost.
        dragOffset_ = *pressedAt_ - frameGeometry().topLeft();
        // The window manager moves the window where it can (a Wayland client cannot place
        // itself), from where the pointer has brought it so far; otherwise it follows the
        // pointer.
        moveWith(global);
        if (windowHandle() && windowHandle()->startSystemMove()) {
            // The window manager now has the drag; clearing both stops later move events from
            // pulling the window as well.
            pressedAt_.reset();
            dragOffset_.reset();
        }
        return;
    }
    moveWith(global);
}

void PinWindow::moveWith(QPoint global)
{
    // Needs dragOffset_ to be set. A press at (500, 400) on a window at (450, 380) gives an offset
    // of (50, 20), so a pointer at (510, 405) puts the window at (460, 385).
    const QPoint origin = global - *dragOffset_;
    geometry_.moveTo({double(origin.x()), double(origin.y())});
    applyGeometry();
}

void PinWindow::mouseReleaseEvent(QMouseEvent*)
{
    pressedAt_.reset();
    dragOffset_.reset();
}

void PinWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) close();
}

void PinWindow::wheelEvent(QWheelEvent* event)
{
    // A system move may have placed the window; the model starts from where it is.
    geometry_.moveTo({double(pos().x()), double(pos().y())});
    // Qt reports 120 for one usual wheel notch; a finer device may send 60, which zooms by half a
    // notch.
    const double notches = event->angleDelta().y() / 120.0;
    const QPointF pointer = event->globalPosition();
    geometry_.zoomAbout({pointer.x(), pointer.y()}, notches);
    applyGeometry();
    update();
    event->accept();
}

void PinWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->matches(QKeySequence::Copy)) {
        copyImage();
    } else if (event->modifiers() & Qt::ControlModifier && event->key() == Qt::Key_0) {
        // As with the wheel, the real position is read back first, so the reset does not jump to
        // where the model last had the window.
        geometry_.moveTo({double(pos().x()), double(pos().y())});
        // The keyboard gives no pointer position, so the window's centre stays in place.
        const QPoint center = geometry().center();
        geometry_.resetZoom({double(center.x()), double(center.y())});
        applyGeometry();
        update();
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace glimso
