#pragma once

#include "editor/pin_geometry.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

namespace glimso {

class Clipboard;
class SoundService;

// An image pinned over the desktop: a borderless window that stays above the others and
// shows the image at one image pixel per device pixel. Drag moves it, the wheel zooms it
// about the pointer (Ctrl+0 back to 100 %), Ctrl+C copies the image, Esc or a double click
// closes it. Any number may be open; each deletes itself when closed.
class PinWindow : public QWidget {
    Q_OBJECT
public:
    PinWindow(QImage image, Clipboard& clipboard, SoundService& sounds, const QString& name = {});

    // Pins the image file, shown and active near the pointer; null (with `error`) when the
    // file is not an image.
    static PinWindow* open(const QString& path, Clipboard& clipboard, SoundService& sounds, QString* error = nullptr);
    // Pins an image already in memory (the editor's marked-up result).
    static PinWindow* pin(QImage image, Clipboard& clipboard, SoundService& sounds, const QString& name);

    const PinGeometry& geometryModel() const { return geometry_; }
    void copyImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyGeometry();
    void moveWith(QPoint pointer);

    QImage image_;
    Clipboard& clipboard_;
    SoundService& sounds_;
    PinGeometry geometry_;
    std::optional<QPoint> pressedAt_;  // global, while the left button is down
    std::optional<QPoint> dragOffset_; // the pointer's place in the window, while it follows the pointer
};

} // namespace glimso
