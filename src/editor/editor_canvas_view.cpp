/*
 * Paints the picture in cached layers and passes input to the model in image pixels. Events change
 * the model and ask for a repaint; paintEvent then pulls the scaled layer, which pulls the
 * committed layer, and each is rebuilt only when its marks or size differ from the cached ones.
 * The draft, the crop shade and its frame are drawn on top, under a transform from image pixels to
 * widget points. Nothing has to invalidate the caches by hand, as they compare against the model.
 */
#include "editor/editor_canvas_view.h"

#include "editor/editor_geometry.h"
#include "style/annotation_renderer.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace glimso {

namespace {

Size sizeOf(const QImage& image) { return {double(image.width()), double(image.height())}; }

bool hasBlur(const std::vector<Annotation>& marks)
{
    return std::any_of(marks.begin(), marks.end(), [](const Annotation& m) { return m.kind == AnnotationKind::blur; });
}

} // namespace

// The model's size is read from image_ after the move, which relies on image_ being declared
// before model_.
EditorCanvasView::EditorCanvasView(QImage image, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), model_(sizeOf(image_))
{
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that every pixel gets painted; the full fill at the start of paintEvent keeps
    // that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setAccessibleName(tr("Canvas"));
    askText = [this] { return askTextInDialog(); };
    beep = [] {};
}

void EditorCanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Mark sizes depend on the pixel ratio of the window, so it is read once the widget is being
    // shown.
    model_.setWindowScale(window() ? std::optional<double>(window()->devicePixelRatioF()) : std::nullopt);
}

QRectF EditorCanvasView::fittedRect() const
{
    const Rect r = EditorGeometry::fittedImageRect({double(width()), double(height())}, sizeOf(image_));
    return r.isNull() ? QRectF() : QRectF(r.x(), r.y(), r.width(), r.height());
}

Point EditorCanvasView::imagePointAt(QPointF p) const
{
    const QRectF f = fittedRect();
    return EditorGeometry::imagePoint({p.x(), p.y()}, Rect(f.x(), f.y(), f.width(), f.height()), sizeOf(image_));
}

const QImage& EditorCanvasView::pixelatedIfNeeded(const std::vector<Annotation>& marks)
{
    // image_ stays the same, so one copy serves all later blurs. The value passed is a 120th of
    // the width but at least 8: 2400 pixels give 20, 600 give 8.
    if (pixelated_.isNull() && hasBlur(marks))
        pixelated_ = AnnotationRenderer::pixelate(image_, std::max(image_.width() / 120.0, 8.0));
    return pixelated_;
}

const QImage& EditorCanvasView::committedLayer()
{
    const auto& marks = model_.annotations();
    if (marks.empty()) return image_;
    // Comparing the marks by value catches additions, undo and deletion alike. Drawing starts from
    // a fresh copy of the image, since marks can't be erased from the old layer.
    if (!committedValid_ || marks != committedMarks_) {
        committed_ = image_.copy();
        QPainter painter(&committed_);
        AnnotationRenderer::draw(painter, marks, image_, pixelatedIfNeeded(marks));
        painter.end();
        committedMarks_ = marks;
        committedValid_ = true;
        ++committedGeneration_;
    }
    return committed_;
}

const QImage& EditorCanvasView::scaledLayer(QSize deviceSize, double dpr)
{
    const QImage& layer = committedLayer();
    // 0 stands for the bare image; the counter is raised before its first use, so a layer with
    // marks has at least 1.
    const qint64 generation = model_.annotations().empty() ? 0 : committedGeneration_;
    // The generation fills the upper 32 bits, the width the next 16 and the height the lowest 16,
    // so sides below 65536 can't collide.
    const qint64 key = (generation << 32) ^ (qint64(deviceSize.width()) << 16) ^ deviceSize.height();
    if (scaled_.isNull() || key != scaledKey_) {
        // Smooth scaling of a huge capture would stall every resize; those go fast.
        const bool huge = qint64(layer.width()) * layer.height() > 40'000'000;
        scaled_ = layer.scaled(deviceSize, Qt::IgnoreAspectRatio, huge ? Qt::FastTransformation : Qt::SmoothTransformation);
        scaledKey_ = key;
    }
    // The ratio isn't part of the key: it changes only how large the same pixels are drawn, not
    // the pixels.
    if (scaled_.devicePixelRatio() != dpr) scaled_.setDevicePixelRatio(dpr);
    return scaled_;
}

void EditorCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF fitted = fittedRect();
    if (fitted.isEmpty() || image_.isNull()) return;

    const double dpr = devicePixelRatioF();
    // Scales to physical pixels, so the layer is drawn one to one: 400 points at ratio 2 become
    // 800 pixels. At least 1 keeps the size from rounding to an empty image.
    const QSize deviceSize(std::max(1, int(std::lround(fitted.width() * dpr))),
                           std::max(1, int(std::lround(fitted.height() * dpr))));
    painter.drawImage(fitted.topLeft(), scaledLayer(deviceSize, dpr));

    // Widget points per image pixel. Dividing the pen width by it below keeps the crop frame 1.5
    // points wide at any zoom.
    const double k = fitted.width() / image_.width();
    painter.save();
    painter.translate(fitted.topLeft());
    painter.scale(k, k);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto& draft = model_.draft()) {
        const std::vector<Annotation> marks{*draft};
        AnnotationRenderer::draw(painter, marks, image_, pixelatedIfNeeded(marks));
    }
    if (const auto crop = model_.cropToShow()) {
        // The crop only shows here; Copy and Save cut the image.
        const QRectF r(crop->x(), crop->y(), crop->width(), crop->height());
        QPainterPath outside;
        // The crop lies inside both rectangles, so the odd-even rule leaves it clear and shades
        // only the rest.
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(0, 0, image_.width(), image_.height()));
        outside.addRect(r);
        painter.fillPath(outside, QColor(0, 0, 0, 128));
        painter.setPen(QPen(QColor(255, 255, 255, 230), 1.5 / k));
        painter.drawRect(r);
    }
    painter.restore();
}

void EditorCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const Point p = imagePointAt(event->position());
    if (model_.press(p)) {
        // No answer, or no askText at all, leaves the model as it was. The point was taken before
        // asking, so the text lands where the press was.
        if (const auto text = askText ? askText() : std::nullopt) model_.addText(p, *text);
    }
    update();
}

void EditorCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    // Text and badge presses start no drag, so moves after them cost no repaint.
    if (!model_.dragging()) return;
    model_.dragTo(imagePointAt(event->position()));
    update();
}

void EditorCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    model_.release();
    update();
}

void EditorCanvasView::undo()
{
    if (!model_.undo()) beep();
    update();
}

void EditorCanvasView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    // Escape is taken only during a drag; otherwise it goes on to the base class.
    if (event->key() == Qt::Key_Escape && model_.dragging()) {
        model_.cancelDrag();
        update();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (!model_.deleteLastMark()) beep();
        update();
        return;
    }
    // The keypad flag is masked out, so that digits typed there don't count as modified keys.
    const bool modifier = (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier;
    if (!event->text().isEmpty()) {
        if (const auto tool = toolForKey(event->text().at(0), modifier)) {
            emit toolShortcut(int(*tool));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

std::optional<QString> EditorCanvasView::askTextInDialog()
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Add Text"));
    dialog.setLabelText(tr("Add Text"));
    dialog.setOkButtonText(tr("Add"));
    dialog.setCancelButtonText(tr("Cancel"));
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        field->setMinimumWidth(260);
        field->setAccessibleName(tr("Text"));
    }
    // Cancelling returns nothing, while accepting an empty field returns an empty string, which
    // addText ignores.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

} // namespace glimso
