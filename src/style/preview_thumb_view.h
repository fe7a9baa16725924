#pragma once

#include "style/preview_geometry.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QMimeData;

namespace glimso {

// The thumbnail inside the floating preview: draws the capture, shows a close button
// while hovered, and reads clicks and drags through `PreviewGeometry::Gesture`.
class PreviewThumbView : public QWidget {
    Q_OBJECT
public:
    PreviewThumbView(const QImage& image, const QString& file, QWidget* parent = nullptr);

    std::function<void()> onClick;
    std::function<void()> onClose;
    std::function<void()> onDragEnded; // a drag ended with a drop
    std::function<void(bool)> onHover;

    const QString& file() const { return m_file; }
    bool hovering() const { return m_hovering; }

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

private:
    void startDrag();

    QImage m_image;
    QImage m_scaled; // m_image at the view's device size, made once per size
    QString m_file;
    PreviewGeometry::Gesture m_gesture;
    bool m_hovering = false;
};

} // namespace glimso
