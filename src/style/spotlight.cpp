#include "style/spotlight.h"

#include "core/blur.h"
#include "core/image.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace glimso::Spotlight {

namespace {

double unitAmount(double amount) { return std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0); }

bool isUsable(const Rect& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height()) && r.width() > 0 && r.height() > 0;
}

// The sharp hole as a path. Only the part near the image matters: the focus is cut to
// the image grown by more than the corner radius, so the corners that stay in view keep
// their shape and an enormous focus does not reach the rasteriser. Empty when the hole
// is off the picture.
QPainterPath holePath(const Rect& focus, QSize size)
{
    const double radius = holeCornerRadius(focus);
    const double margin = 2 * radius + 2;
    const Rect near(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    const Rect visible = focus.intersected(near);
    QPainterPath path;
    if (visible.isEmpty()) return path;
    path.addRoundedRect(QRectF(visible.x(), visible.y(), visible.width(), visible.height()), radius, radius);
    return path;
}

} // namespace

double blurRadius(double amount) { return 4 + 26 * unitAmount(amount); }

double dimOpacity(double amount) { return unitAmount(amount); }

double holeCornerRadius(const Rect& focus)
{
    return std::min(std::min(focus.width(), focus.height()) * 0.25, 8.0);
}

QImage blur(const QImage& image, double radius)
{
    const QImage input = toImageFormat(image);
    if (input.isNull() || !std::isfinite(radius)) return {};
    QImage blurred = Blur::gaussian(input, radius);
    if (blurred.isNull() || blurred.size() != input.size()) return {};
    blurred = toImageFormat(blurred);
    // Keep the input's transparency: the transparent margins of a window capture must
    // not fill with smeared colour.
    QPainter painter(&blurred);
    if (!painter.isActive()) return {};
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, input);
    painter.end();
    return blurred;
}

QImage render(const QImage& image, const Rect& focus, SpotlightMode mode, double amount)
{
    if (mode == SpotlightMode::off || !isUsable(focus)) return image;
    const QImage input = toImageFormat(image);
    if (input.isNull()) return image;
    const QPainterPath hole = holePath(focus, input.size());

    QImage canvas;
    if (mode == SpotlightMode::blur) {
        canvas = blur(input, blurRadius(amount));
        if (canvas.isNull()) canvas = input.copy();
    } else {
        canvas = input.copy();
    }
    if (canvas.isNull()) return image;

    QPainter painter(&canvas);
    if (!painter.isActive()) return image;
    painter.setRenderHint(QPainter::Antialiasing);
    if (mode == SpotlightMode::blur) {
        // The sharp picture inside the hole, over the blurred one.
        painter.fillPath(hole, QBrush(input));
    } else {
        QPainterPath outside;
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(0, 0, input.width(), input.height()));
        outside.addPath(hole);
        // Source-atop darkens only where there is picture, in proportion to its alpha.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillPath(outside, QColor::fromRgbF(0, 0, 0, float(dimOpacity(amount))));
    }
    painter.end();
    return canvas;
}

} // namespace glimso::Spotlight
