#include "style/mark_shadow.h"

#include "core/blur.h"
#include "core/image.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace glimso::MarkShadow {

namespace {

// How far past the device a shadow is still worked out; what lies further cannot
// reach a visible pixel by more than a trace.
constexpr int kMaxMargin = 256;
// The softest shadow drawn. Real marks stay far below; absurd sizes would otherwise
// cost seconds and gigabytes for what is a flat tint anyway.
constexpr double kMaxSigma = 256;

} // namespace

void draw(QPainter& painter, const QPainterPath& shape, QPointF offset, double blur, QColor color)
{
    QPaintDevice* device = painter.device();
    if (!device || shape.isEmpty() || !std::isfinite(blur) || color.alpha() == 0) return;

    // Worked out in device pixels, so a zoomed view gets the same soft edge.
    const QTransform toDevice = painter.deviceTransform();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double sigma = std::min(std::max(blur, 0.0) / 2 * scale, kMaxSigma);
    const QPointF deviceOffset = toDevice.map(offset) - toDevice.map(QPointF(0, 0));
    if (!std::isfinite(sigma) || !std::isfinite(deviceOffset.x()) || !std::isfinite(deviceOffset.y()))
        return;

    const QPainterPath deviceShape = toDevice.map(shape).translated(deviceOffset);
    const int margin = int(std::ceil(3 * sigma)) + 1;
    const int reach = std::min(margin, kMaxMargin);
    const QRectF visible = QRectF(0, 0, device->width(), device->height()).adjusted(-reach, -reach, reach, reach);
    const QRectF wanted = deviceShape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QRect area = wanted.intersected(visible).toAlignedRect();
    if (area.isEmpty()) return;

    QImage mask = makeImage(area.width(), area.height());
    if (mask.isNull()) return;
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-area.topLeft());
        p.fillPath(deviceShape, Qt::black);
    }
    const QImage soft = Blur::gaussianAlpha(mask, sigma);
    if (soft.isNull()) return;

    // The blurred coverage, tinted: an alpha-only image paints as black.
    QImage tinted = makeImage(area.width(), area.height());
    if (tinted.isNull()) return;
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, soft);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), QColor(color.red(), color.green(), color.blue()));
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(area.topLeft(), tinted);
    painter.restore();
}

} // namespace glimso::MarkShadow
