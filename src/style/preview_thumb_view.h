#pragma once

#include "style/preview_geometry.h"
#include "style/preview_lifetime.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QDrag;
class QMimeData;

namespace glimso {

// The thumbnail inside the floating preview: draws the capture, shows a close button
// while hovered, and reads clicks and drags through `PreviewGeometry::Gesture`. It goes
// by itself once dismissed, when `PreviewLifetime` lets it. A right click offers "Pin to
// Screen".
class PreviewThumbView : public QWidget {
    Q_OBJECT
public:
    PreviewThumbView(const QImage& image, const QString& file, QWidget* parent = nullptr);
    ~PreviewThumbView() override;

    std::function<void()> onClick;
    // "Pin to Screen" from the thumbnail's context menu; no menu without it.
    std::function<void()> onPin;
    std::function<void()> onClose;
    std::function<void()> onDragEnded; // a drag ended with a drop
    // What the pending automatic dismissal should do now: on hover changes and drags.
    std::function<void(PreviewLifetime::Timer)> onTimer;
    // Runs a drag and returns its outcome; the platform's drag by default.
    std::function<Qt::DropAction(QDrag&)> execDrag;

    const QString& file() const { return m_file; }
    bool hovering() const { return m_hovering; }
    const PreviewLifetime& lifetime() const { return m_lifetime; }

    // Hides the thumbnail and destroys it, each as soon as no drag of its own needs it: a
    // running drag keeps it shown, and a drop keeps it until the receiver has the data.
    void dismiss();

    // What a drag offers: the file (text/uri-list) and the image (image/png): the file's own
    // bytes when it is a PNG, else the image encoded.
    static QMimeData* dragData(const QString& file, const QImage& image);

    // The pointer entered or left; also what enter and leave events do.
    void setHovering(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void startDrag();
    void applyTimer(PreviewLifetime::Timer timer);
    void applyLifetime();

    QImage m_image;
    QImage m_scaled; // m_image at the view's device size, made once per size
    QString m_file;
    PreviewGeometry::Gesture m_gesture;
    bool m_hovering = false;
    PreviewLifetime m_lifetime;
    bool m_destroying = false;
    bool m_menuOpen = false; // the pointer in the context menu still counts as hovering
    QMetaObject::Connection m_dataReleased; // the dropped drag's end
};

} // namespace glimso
