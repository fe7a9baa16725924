/*
 * Turns input into changes of a model of marks and of a zoom view, then paints both. Zoom, pan,
 * scroll bar and resize handlers work out a new view and hand it to setView, the one place that
 * stores it, lays out the bars and asks for a repaint. A flag stops the bars from answering their
 * own update. Mouse positions are converted to image pixels before the model sees them. Painting
 * takes the committed marks from cached layers when the whole image shows, or cuts out the visible
 * part when it doesn't, and puts the draft and crop on top.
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
#include <QScrollBar>
#include <QWheelEvent>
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

// Members are initialised in the order the class declares them, so image_ must stay declared
// before model_, whose size is read from it. The parameter has been moved from by then, which is
// why sizeOf takes image_.
EditorCanvasView::EditorCanvasView(QImage image, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), model_(sizeOf(image_))
{
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole widget
    // itself before it can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, which is all that panning
    // and dragging need.
    setMouseTracking(false);
    setAccessibleName(tr("Canvas"));
    askText = [this] { return askTextInDialog(); };
    // An empty lambda rather than an empty std::function: undo, redo and delete call beep without
    // a check, and calling an empty std::function throws.
    beep = [] {};

    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->setFocusPolicy(Qt::NoFocus); // keys stay with the canvas
        bar->hide();
    }
    hbar_->setAccessibleName(tr("Horizontal scroll bar"));
    vbar_->setAccessibleName(tr("Vertical scroll bar"));
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
        // syncBars moves the bars to match the view, and that also emits valueChanged. Without
        // this return the rounded bar value would overwrite the exact origin and setView would
        // call itself again.
        if (syncingBars_) return;
        EditorZoom::View v = view_;
        v.origin.x = EditorGeometry::kCanvasMargin - value;
        // With fit left on, setView would recompute the fitted view and throw the scrolled origin
        // away.
        v.fit = false;
        viewChosen_ = true;
        setView(v);
    });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncingBars_) return;
        EditorZoom::View v = view_;
        v.origin.y = EditorGeometry::kCanvasMargin - value;
        v.fit = false;
        viewChosen_ = true;
        setView(v);
    });
}

Size EditorCanvasView::imageSize() const { return sizeOf(image_); }

// The widget's area less the bars in use. isHidden is asked rather than isVisible because it
// reports only an explicit hide, so the result is also right before the window is on screen.
Size EditorCanvasView::canvasSize() const
{
    const double w = width() - (vbar_->isHidden() ? 0 : vbar_->sizeHint().width());
    const double h = height() - (hbar_->isHidden() ? 0 : hbar_->sizeHint().height());
    return {std::max(w, 0.0), std::max(h, 0.0)};
}

// Decides which bars are needed and where they go. It reads view_.scale, so setView stores the new
// view first.
void EditorCanvasView::layoutBars()
{
    const double m = EditorGeometry::kCanvasMargin;
    const double cw = image_.width() * view_.scale + 2 * m;
    const double ch = image_.height() * view_.scale + 2 * m;
    const int hx = hbar_->sizeHint().height();
    const int vx = vbar_->sizeHint().width();
    bool needH = cw > width();
    const bool needV = ch > height() - (needH ? hx : 0);
    // One bar takes room from the other, so the width is tested again. With a 500 wide widget,
    // content of 495 fits at first, but a 16 wide vertical bar leaves 484 and the horizontal bar
    // is needed too. A second test of the height isn't needed: needH can change here only from
    // false to true, and only when needV is already true.
    needH = cw > width() - (needV ? vx : 0);
    hbar_->setVisible(needH);
    vbar_->setVisible(needV);
    if (needH) hbar_->setGeometry(0, height() - hx, width() - (needV ? vx : 0), hx);
    if (needV) vbar_->setGeometry(width() - vx, 0, vx, height() - (needH ? hx : 0));
}

void EditorCanvasView::syncBars()
{
    const double m = EditorGeometry::kCanvasMargin;
    const Size canvas = canvasSize();
    syncingBars_ = true;
    const auto sync = [](QScrollBar* bar, double content, double span, double origin) {
        // The range comes before the value because setValue clamps to the current range. A 1000
        // pixel image at scale 1 is 1024 with margins, so a 600 wide canvas gives 0 to 424.
        bar->setRange(0, std::max(0, int(std::lround(content - span))));
        bar->setPageStep(std::max(1, int(span)));
        bar->setSingleStep(20);
        // Inverse of the valueChanged handlers: an origin at the margin, 12, is value 0, and an
        // origin of -88 is value 100.
        bar->setValue(int(std::lround(EditorGeometry::kCanvasMargin - origin)));
    };
    sync(hbar_, image_.width() * view_.scale + 2 * m, canvas.width, view_.origin.x);
    sync(vbar_, image_.height() * view_.scale + 2 * m, canvas.height, view_.origin.y);
    syncingBars_ = false;
}

// When view.fit is set, the scale and origin passed in are ignored and worked out again from the
// widget's size. Otherwise the order matters: layoutBars needs the new scale, and canvasSize needs
// the bars that layoutBars has just shown or hidden.
void EditorCanvasView::setView(const EditorZoom::View& view)
{
    if (view.fit) {
        // A fitted image needs no bars, so it fits the whole widget.
        hbar_->hide();
        vbar_->hide();
        view_ = EditorZoom::fittedView({double(width()), double(height())}, imageSize());
    } else {
        view_ = view;
        layoutBars();
        view_ = EditorZoom::placed(view, canvasSize(), imageSize());
    }
    syncBars();
    update();
}

void EditorCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until the user zooms or scrolls, the view follows the rule a new editor opens with.
    if (!viewChosen_) {
        const Size full{double(width()), double(height())};
        EditorZoom::View v = EditorZoom::initialView(full, imageSize(), devicePixelRatioF());
        // A capture that scrolls down leaves the vertical bar's width beside it.
        if (!v.fit)
            v = EditorZoom::initialView({full.width - vbar_->sizeHint().width(), full.height}, imageSize(),
                                        devicePixelRatioF());
        setView(v);
    } else {
        // Passing the stored view again refits it when fit is on, or else places the same scale
        // and origin within the new size.
        setView(view_);
    }
}

void EditorCanvasView::zoomTo(double scale, QPointF anchor)
{
    viewChosen_ = true;
    // canvasSize still reflects the bars of the old view here; setView places the result again
    // once the bars for the new scale are settled.
    setView(EditorZoom::zoomAbout(view_, scale, {anchor.x(), anchor.y()}, canvasSize(), imageSize(),
                                  devicePixelRatioF()));
}

void EditorCanvasView::zoomIn()
{
    const Size c = canvasSize();
    zoomTo(EditorZoom::stepIn(view_.scale, devicePixelRatioF()), QPointF(c.width / 2, c.height / 2));
}

void EditorCanvasView::zoomOut()
{
    const Size c = canvasSize();
    zoomTo(EditorZoom::stepOut(view_.scale, devicePixelRatioF()), QPointF(c.width / 2, c.height / 2));
}

void EditorCanvasView::fitToWindow()
{
    viewChosen_ = true;
    setView(EditorZoom::fittedView({double(width()), double(height())}, imageSize()));
}

void EditorCanvasView::actualSize()
{
    const Size c = canvasSize();
    // A scale of 1 / ratio gives each image pixel one device pixel: at ratio 2 the scale is 0.5.
    zoomTo(1 / devicePixelRatioF(), QPointF(c.width / 2, c.height / 2));
}

void EditorCanvasView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units, so one notch multiplies the scale by 1.25 and half a notch
        // by about 1.118. Because the steps are powers, a notch back undoes a notch forward,
        // unless a zoom limit steps in.
        if (angle.y() != 0) zoomTo(view_.scale * std::pow(1.25, angle.y() / 120.0), event->position());
        event->accept();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Devices that report exact pixels are followed as they are; otherwise a notch of 120 units
    // pans by 60. Shift turns a vertical wheel sideways, but only when the event has no horizontal
    // part of its own.
    double dx = pixels.isNull() ? angle.x() / 2.0 : pixels.x();
    double dy = pixels.isNull() ? angle.y() / 2.0 : pixels.y();
    if ((event->modifiers() & Qt::ShiftModifier) && dx == 0) std::swap(dx, dy);
    viewChosen_ = true;
    setView(EditorZoom::panned(view_, dx, dy, canvasSize(), imageSize()));
    event->accept();
}

void EditorCanvasView::updateCursor()
{
    if (panFrom_) setCursor(Qt::ClosedHandCursor);
    else if (spaceHeld_) setCursor(Qt::OpenHandCursor);
    else unsetCursor();
}

void EditorCanvasView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The release of Space goes to whichever widget has the focus next, so the flag is cleared
    // here or the canvas would stay in pan mode.
    spaceHeld_ = false;
    updateCursor();
}

void EditorCanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_.setWindowScale(window() ? std::optional<double>(window()->devicePixelRatioF()) : std::nullopt);
}

QRectF EditorCanvasView::fittedRect() const
{
    if (image_.isNull() || width() <= 0 || height() <= 0) return QRectF();
    const Rect r = EditorZoom::imageRect(view_, sizeOf(image_));
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

Point EditorCanvasView::imagePointAt(QPointF p) const
{
    return EditorZoom::imagePoint(view_, {p.x(), p.y()}, sizeOf(image_));
}

// May return a null image when no blur mark has needed the copy yet. The copy never goes stale
// because image_ isn't changed after construction. The second argument follows the width: 1920
// pixels give 16, and widths below 960 get the minimum of 8.
const QImage& EditorCanvasView::pixelatedIfNeeded(const std::vector<Annotation>& marks)
{
    if (pixelated_.isNull() && hasBlur(marks))
        pixelated_ = AnnotationRenderer::pixelate(image_, std::max(image_.width() / 120.0, 8.0));
    return pixelated_;
}

// With no marks the image itself is returned, which saves a full-size copy. Otherwise the layer is
// rebuilt only when the marks differ from those it was drawn with, and each rebuild raises the
// generation so that scaledLayer notices.
const QImage& EditorCanvasView::committedLayer()
{
    const auto& marks = model_.annotations();
    if (marks.empty()) return image_;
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
    // committedLayer has to run first, as it may raise the generation. Zero stands for the bare
    // image; a layer with marks has 1 or more, so removing the last mark changes the key as well.
    const qint64 generation = model_.annotations().empty() ? 0 : committedGeneration_;
    const qint64 key = (generation << 32) ^ (qint64(deviceSize.width()) << 16) ^ deviceSize.height();
    if (scaled_.isNull() || key != scaledKey_) {
        // Smooth scaling of a huge capture would stall every resize; those go fast.
        const bool huge = qint64(layer.width()) * layer.height() > 40'000'000;
        scaled_ = layer.scaled(deviceSize, Qt::IgnoreAspectRatio, huge ? Qt::FastTransformation : Qt::SmoothTransformation);
        scaledKey_ = key;
    }
    // Kept outside the rebuild since the ratio isn't part of the key. With it set, an image 1600
    // device pixels wide at ratio 2 is drawn 800 points wide.
    if (scaled_.devicePixelRatio() != dpr) scaled_.setDevicePixelRatio(dpr);
    return scaled_;
}

void EditorCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF fitted = fittedRect();
    if (fitted.isEmpty() || image_.isNull()) return;
    const Size canvas = canvasSize();
    const QRectF area(0, 0, canvas.width, canvas.height);
    painter.setClipRect(area);

    const double dpr = devicePixelRatioF();
    const double k = view_.scale;
    if (area.contains(fitted)) {
        // Rounded to device pixels and kept at 1 or more, because scaling to a zero size gives a
        // null image.
        const QSize deviceSize(std::max(1, int(std::lround(fitted.width() * dpr))),
                               std::max(1, int(std::lround(fitted.height() * dpr))));
        painter.drawImage(fitted.topLeft(), scaledLayer(deviceSize, dpr));
    } else {
        // Zoomed in on part of the image: only the visible pixels are scaled, each frame,
        // so a pan of a huge capture costs what the window shows.
        const QRectF shown = fitted.intersected(area);
        // The source is widened to whole image pixels so that the target lines up with the pixel
        // grid. At scale 4 with origin -10, the left edge 0 is pixel 2.5, so x0 is 2 and the
        // target starts at -2; the clip hides the excess.
        const double x0 = std::floor((shown.left() - view_.origin.x) / k);
        const double y0 = std::floor((shown.top() - view_.origin.y) / k);
        const double x1 = std::min(std::ceil((shown.right() - view_.origin.x) / k), double(image_.width()));
        const double y1 = std::min(std::ceil((shown.bottom() - view_.origin.y) / k), double(image_.height()));
        const QRectF source(x0, y0, x1 - x0, y1 - y0);
        const QRectF target(view_.origin.x + x0 * k, view_.origin.y + y0 * k, source.width() * k, source.height() * k);
        // Enlarged pixels stay sharp, so the user sees what they mark.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, k * dpr < 1);
        painter.drawImage(target, committedLayer(), source);
    }

    painter.save();
    painter.translate(fitted.topLeft());
    painter.setClipRect(QRectF(0, 0, image_.width(), image_.height()));
    // From here the painter's units are image pixels, so the draft and the crop are drawn with the
    // model's own coordinates.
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
        // The crop lies inside both rectangles and counts twice, so the odd-even rule leaves it
        // clear and darkens only the rest.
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
    if ((event->button() == Qt::LeftButton && spaceHeld_ && !model_.dragging()) || event->button() == Qt::MiddleButton) {
        panFrom_ = event->position();
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || panFrom_) return;
    setFocus(Qt::MouseFocusReason);
    const Point p = imagePointAt(event->position());
    // A true result asks for words. The point was converted before the dialog opens, so the text
    // lands where the user clicked; a cancelled dialog adds nothing.
    if (model_.press(p)) {
        if (const auto text = askText ? askText() : std::nullopt) model_.addText(p, *text);
    }
    update();
}

void EditorCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (panFrom_) {
        const QPointF d = event->position() - *panFrom_;
        // Each step is measured from the previous move, so positions 100, 110 and 125 pan by 10
        // and then 15.
        panFrom_ = event->position();
        viewChosen_ = true;
        setView(EditorZoom::panned(view_, d.x(), d.y(), canvasSize(), imageSize()));
        return;
    }
    if (!model_.dragging()) return;
    model_.dragTo(imagePointAt(event->position()));
    update();
}

void EditorCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (panFrom_) {
        if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) return;
        panFrom_.reset();
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    model_.release();
    update();
}

void EditorCanvasView::undo()
{
    if (!model_.undo()) beep();
    update();
}

void EditorCanvasView::redo()
{
    if (!model_.redo()) beep();
    update();
}

void EditorCanvasView::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) || event->matches(QKeySequence::Redo)) {
        redo();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    // Shift isn't ruled out, because on many keyboards the plus sign needs it.
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomIn(); return;
        case Qt::Key_Minus: zoomOut(); return;
        case Qt::Key_0: fitToWindow(); return;
        case Qt::Key_1: actualSize(); return;
        default: break;
        }
    }
    if (event->key() == Qt::Key_Space && !event->modifiers()) {
        // Repeats of a held Space are swallowed here, so they don't reach the base class or the
        // tool keys.
        if (!event->isAutoRepeat()) {
            spaceHeld_ = true;
            updateCursor();
        }
        return;
    }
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
    // Shift counts as a modifier, the keypad flag doesn't.
    const bool modifier = (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier;
    if (!event->text().isEmpty()) {
        if (const auto tool = toolForKey(event->text().at(0), modifier)) {
            // The canvas only reports the choice and leaves its model alone. The number is the
            // enum's value, which is also the tool's place in kEditorTools: crop is 7.
            emit toolShortcut(int(*tool));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void EditorCanvasView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key can send repeated releases, which mustn't end pan mode. A pan already under way
    // goes on after Space is let go, since panFrom_ is separate.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
        updateCursor();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Blocks until the dialog closes. Accepting an empty field returns an empty string, which is not
// the same as the nullopt of a cancel.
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
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

} // namespace glimso
