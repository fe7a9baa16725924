#pragma once

#include "editor/editor_canvas_model.h"
#include "editor/editor_zoom.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollBar;

namespace glimso {

// The editor's canvas: shows the image, fitted or zoomed, with the model's marks drawn by
// AnnotationRenderer, and turns mouse and key events into model calls. Ctrl+wheel,
// Ctrl+plus/minus zoom, Ctrl+0 fits, Ctrl+1 shows 100 %; the wheel, the scroll bars and
// Space+drag pan.
//
// Repaints during a drag must stay cheap on large captures, so two layers are cached: the
// image with the committed marks at full size, and that picture scaled to the view. Only
// the draft is drawn afresh each frame. Blur marks share one pixelated copy of the image,
// made when the first one appears and kept for the canvas's life.
class EditorCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit EditorCanvasView(QImage image, QWidget* parent = nullptr);

    EditorCanvasModel& model() { return model_; }
    const QImage& image() const { return image_; }
    // Where the image shows, in widget coordinates.
    QRectF fittedRect() const;
    const EditorZoom::View& view() const { return view_; }
    // Zooms to `scale` view points per image pixel about a widget point.
    void zoomTo(double scale, QPointF anchor);
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    void actualSize();
    QScrollBar& horizontalBar() { return *hbar_; }
    QScrollBar& verticalBar() { return *vbar_; }

    // Asks for the words of a new text mark; nothing when cancelled. A dialog by default.
    std::function<std::optional<QString>()> askText;
    // The desktop's alert sound, for an undo or delete with nothing to take back.
    std::function<void()> beep;

    void undo();
    void redo();

signals:
    // A tool key was pressed; the strip follows.
    void toolShortcut(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Point imagePointAt(QPointF viewPoint) const;
    const QImage& pixelatedIfNeeded(const std::vector<Annotation>& marks);
    const QImage& committedLayer();
    const QImage& scaledLayer(QSize deviceSize, double dpr);
    std::optional<QString> askTextInDialog();
    Size canvasSize() const;
    Size imageSize() const;
    void setView(const EditorZoom::View& view);
    void layoutBars();
    void syncBars();
    void updateCursor();

    QImage image_;
    EditorCanvasModel model_;
    QImage pixelated_;
    QImage committed_;
    std::vector<Annotation> committedMarks_;
    bool committedValid_ = false;
    QImage scaled_;
    qint64 scaledKey_ = -1;
    qint64 committedGeneration_ = 0;
    EditorZoom::View view_;
    bool viewChosen_ = false;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    bool syncingBars_ = false;
    bool spaceHeld_ = false;
    std::optional<QPointF> panFrom_;
};

} // namespace glimso
