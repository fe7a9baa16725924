#include "selection/overlay_painter.h"

#include "selection/overlay_label.h"
#include "selection/overlay_model.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace glimso {

namespace {

QRectF toQt(const Rect& r) { return QRectF(r.x(), r.y(), r.width(), r.height()); }

} // namespace

OverlayPainter::OverlayPainter()
    : OverlayPainter(labelFont(), {})
{
}

OverlayPainter::OverlayPainter(QFont font, TextMeasure measure)
    : m_font(std::move(font))
    , m_measure(std::move(measure))
{
    if (!m_measure) {
        m_measure = [metrics = QFontMetricsF(m_font)](const QString& text) {
            const QSizeF s = metrics.size(Qt::TextSingleLine, text);
            return Size{s.width(), s.height()};
        };
    }
}

QFont OverlayPainter::labelFont()
{
    QFont font = QGuiApplication::font();
    // Points here are logical pixels, as everywhere in the overlay.
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

OverlayPainter::Frame OverlayPainter::frame(const OverlayModel& model) const
{
    Frame f;
    f.active = model.isActive();
    if (!f.active) return f;
    f.selection = model.selection();
    if (!f.selection) return f;
    f.label = OverlayLabel::text(model, *f.selection);
    f.labelSize = m_measure(f.label);
    const OverlayLabel::Layout layout =
        OverlayLabel::layout(*f.selection, f.labelSize, model.inputs().bounds);
    f.labelBox = layout.box;
    f.labelOrigin = layout.textOrigin;
    return f;
}

Rect OverlayPainter::changedArea(const Frame& before, const Frame& after, const Rect& bounds)
{
    if (before == after) return Rect::null();
    if (before.active != after.active || !before.selection || !after.selection) return bounds;
    // The dimming only changes between the two selections; the outline and the labels lie
    // on or next to them. Two points more for antialiased edges.
    const Rect area = before.selection->united(*after.selection)
                          .united(before.labelBox)
                          .united(after.labelBox)
                          .insetBy(-2, -2);
    return area.intersected(bounds);
}

void OverlayPainter::paint(QPainter& painter, const OverlayModel& model, const QImage& frozen) const
{
    const Rect& bounds = model.inputs().bounds;
    const Frame f = frame(model);

    painter.save();
    // The model speaks global points; the overlay's top-left is the display's origin.
    painter.translate(-bounds.minX(), -bounds.minY());
    const QRectF boundsQt = toQt(bounds);

    // The image already has the display's pixel density: a copy, never a resampling. The
    // dimming is blended over it where it shows, rather than kept as a dimmed copy of the
    // whole display: on the first frame that copy's fresh memory cost more than all the
    // drawing (at 4K, tens of megabytes to fault in), and it doubled the overlay's memory.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (frozen.isNull())
        painter.fillRect(boundsQt, Qt::black);
    else
        painter.drawImage(boundsQt, frozen, QRectF(frozen.rect()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Rect visible = f.selection ? f.selection->intersected(bounds) : Rect::null();
    if (!f.active || (f.selection && visible.isNull())) {
        painter.fillRect(boundsQt, kDim);
    } else if (f.selection) {
        // Dimmed outside the selection: the four bands around it.
        const QRectF s = toQt(visible);
        painter.fillRect(QRectF(boundsQt.left(), boundsQt.top(), boundsQt.width(), s.top() - boundsQt.top()), kDim);
        painter.fillRect(QRectF(boundsQt.left(), s.bottom(), boundsQt.width(), boundsQt.bottom() - s.bottom()), kDim);
        painter.fillRect(QRectF(boundsQt.left(), s.top(), s.left() - boundsQt.left(), s.height()), kDim);
        painter.fillRect(QRectF(s.right(), s.top(), boundsQt.right() - s.right(), s.height()), kDim);
    }
    if (!f.active || !f.selection) {
        painter.restore();
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing);
    const Rect inset = f.selection->insetBy(1, 1);
    if (!inset.isNull()) {
        QPen pen(kOutline, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(toQt(inset));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabelBackground);
    painter.drawRoundedRect(toQt(f.labelBox), 6, 6);

    painter.setFont(m_font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(f.labelOrigin.x, f.labelOrigin.y, f.labelSize.width, f.labelSize.height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, f.label);
    painter.restore();
}

} // namespace glimso
