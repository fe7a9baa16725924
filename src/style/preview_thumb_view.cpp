#include "style/preview_thumb_view.h"

#include "core/regular_file.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

namespace glimso {

PreviewThumbView::PreviewThumbView(const QImage& image, const QString& file, QWidget* parent)
    : QWidget(parent), m_image(image), m_file(file)
{
    setToolTip(tr("Drag into a slide · click to edit"));
    // The thumbnail never becomes the active window, where Qt shows no tooltips by default.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAccessibleName(tr("Capture preview"));
    setAccessibleDescription(tr("Drag into a slide · click to edit"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

QMimeData* PreviewThumbView::dragData(const QString& file, const QImage& image)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    QByteArray png;
    if (file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        png = RegularFile::read(file).bytes.value_or(QByteArray());
    if (!png.startsWith("\x89PNG")) {
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) png.clear();
    }
    if (!png.isEmpty()) data->setData(QStringLiteral("image/png"), png);
    return data;
}

PreviewThumbView::~PreviewThumbView()
{
    // The drags are children of this view and go with it; their end must not reach back.
    disconnect(m_dataReleased);
}

void PreviewThumbView::setHovering(bool hovering)
{
    if (m_hovering == hovering) return;
    m_hovering = hovering;
    update();
    applyTimer(m_lifetime.hover(hovering));
}

void PreviewThumbView::dismiss()
{
    m_lifetime.dismiss();
    applyLifetime();
}

void PreviewThumbView::applyTimer(PreviewLifetime::Timer timer)
{
    if (onTimer) onTimer(timer);
}

void PreviewThumbView::applyLifetime()
{
    if (!m_lifetime.visible() && isVisible()) hide();
    if (m_lifetime.mayDestroy() && !m_destroying) {
        m_destroying = true;
        deleteLater();
    }
}

void PreviewThumbView::paintEvent(QPaintEvent*)
{
    using namespace PreviewGeometry;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    p.setClipPath(clip);
    p.fillRect(bounds, palette().window());
    // A capture can be huge; it is scaled once, not at every paint.
    const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (m_scaled.size() != device && !m_image.isNull() && !device.isEmpty())
        m_scaled = m_image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(bounds, m_scaled);
    p.setClipping(false);
    // Two rings, dark outside and light inside, so that the thumbnail's edge shows over a
    // white window as well as over a dark one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 115), 1));
    p.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    p.setPen(QPen(QColor(255, 255, 255, 153), 1));
    p.drawRoundedRect(bounds.adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius - 1, kCornerRadius - 1);
    if (!m_hovering) return;
    const QRectF close = closeButton();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 153));
    p.drawEllipse(close);
    // The cross, about 9 points, bold.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = close.center();
    const double a = 3.5;
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
}

// Without a compositing manager a translucent window's corners come out black: the
// window is shaped to its rounded outline as well.
void PreviewThumbView::resizeEvent(QResizeEvent*)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), PreviewGeometry::kCornerRadius, PreviewGeometry::kCornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void PreviewThumbView::enterEvent(QEnterEvent*) { setHovering(true); }

void PreviewThumbView::leaveEvent(QEvent*)
{
    if (!m_menuOpen) setHovering(false);
}

void PreviewThumbView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!onPin) return;
    // Not modal: the thumbnail may be replaced or dismissed while the menu shows, and the
    // action then finds it gone.
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<PreviewThumbView> self(this);
    connect(menu->addAction(tr("Pin to Screen")), &QAction::triggered, this, [self] {
        if (self && self->onPin) self->onPin();
    });
    connect(menu, &QMenu::aboutToHide, this, [self] {
        if (!self) return;
        self->m_menuOpen = false;
        self->setHovering(self->rect().contains(self->mapFromGlobal(QCursor::pos())));
    });
    m_menuOpen = true;
    setHovering(true);
    menu->popup(event->globalPos());
}

void PreviewThumbView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_gesture.press(event->position());
}

void PreviewThumbView::mouseMoveEvent(QMouseEvent* event)
{
    // Catches a pointer already over the view without an enter event. The bounds check matters
    // because a held button keeps moves coming from outside.
    if (!m_hovering && rect().contains(event->position().toPoint())) setHovering(true);
    if ((event->buttons() & Qt::LeftButton) && m_gesture.move(event->position())) startDrag();
}

void PreviewThumbView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // release() also resets the gesture, so it must run once per left release.
    switch (m_gesture.release(event->position(), m_hovering)) {
    case PreviewGeometry::Gesture::Release::close:
        if (onClose) onClose();
        break;
    case PreviewGeometry::Gesture::Release::click:
        if (onClick) onClick();
        break;
    case PreviewGeometry::Gesture::Release::none:
        break;
    }
}

// Closed from outside (the window manager): a dismissal like the close button's, which
// waits for a drag of its own.
void PreviewThumbView::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (onClose) onClose();
    dismiss();
}

void PreviewThumbView::startDrag()
{
    // The drag is this view's child: under X11 the platform keeps it after the drop, for
    // the receiver to fetch its data, until the receiver says it has finished; so the view
    // lives until the drag is gone (see `PreviewLifetime`).
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(m_file, m_image));
    QPixmap picture = QPixmap::fromImage(m_scaled.isNull() ? m_image : m_scaled);
    picture.setDevicePixelRatio(devicePixelRatioF());
    drag->setPixmap(picture);
    drag->setHotSpot(mapFromGlobal(QCursor::pos()));
    QPointer<PreviewThumbView> self(this);
    QPointer<QDrag> running(drag);
    applyTimer(m_lifetime.dragStarted());
    const Qt::DropAction action = execDrag ? execDrag(*drag) : drag->exec(Qt::CopyAction);
    if (!self) return;
    // The drag replaces the release: the gesture ends here.
    m_gesture.release({}, false);
    const bool dropped = action != Qt::IgnoreAction;
    if (dropped && running) {
        disconnect(m_dataReleased);
        m_dataReleased = connect(running.data(), &QObject::destroyed, this, [this] {
            m_lifetime.dataReleased();
            applyLifetime();
        });
    }
    applyTimer(m_lifetime.dragEnded(dropped, dropped && running));
    if (dropped && onDragEnded) onDragEnded();
    if (self) applyLifetime();
}

} // namespace glimso
