#include "style/style_renderer.h"

#include "core/blur.h"
#include "core/geometry.h"
#include "core/image.h"
#include "style/canvas_limits.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace glimso::StyleRenderer {

namespace {

double unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Presets come from a JSON file the user may have edited: keep colours in range.
QColor toColor(const RGBA& c) { return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a)); }

void paintBackground(QPainter& p, const QRect& canvas, const StylePreset& style)
{
    if (style.background == BackgroundKind::solid) {
        p.fillRect(canvas, toColor(style.color1));
    } else if (style.background == BackgroundKind::gradient) {
        // Corner to corner, so the angle follows the canvas's aspect ratio; every point of
        // the canvas projects between the two ends.
        QLinearGradient gradient(QPointF(0, 0), QPointF(canvas.width(), canvas.height()));
        gradient.setColorAt(0, toColor(style.color1));
        gradient.setColorAt(1, toColor(style.color2));
        p.fillRect(canvas, gradient);
    }
}

bool isOpaque(const QImage& image)
{
    const int width = image.width();  // hoisted: QImage::width() is not inlined
    for (int y = 0, height = image.height(); y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = ~QRgb(0);
        for (int x = 0; x < width; ++x) all &= line[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

// Where an opaque picture at `rect` with that corner radius hides everything beneath it:
// the rectangle without its corners, one pixel in from the anti-aliased edges.
QRegion opaqueCore(const QRect& rect, double radius)
{
    const int r = int(std::ceil(std::max(radius, 0.0))) + 1;
    return QRegion(rect.adjusted(r, 1, -r, -1)) + QRegion(rect.adjusted(1, r, -1, -r));
}

// The image at `rect` on the empty canvas, cut to a rounded rectangle when radius > 0.
// Same result as drawing through a rounded clip, but the bulk is a plain copy and only
// the corner slivers outside the rounded outline are erased, anti-aliased.
void paintClipped(QImage& canvas, const QImage& image, const QRect& rect, double radius)
{
    QPainter p(&canvas);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(rect.topLeft(), image);
    if (radius <= 0) return;
    QPainterPath corners;
    corners.setFillRule(Qt::OddEvenFill);
    corners.addRect(QRectF(rect));
    corners.addRoundedRect(QRectF(rect), radius, radius);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.fillPath(corners, Qt::black);
}

// The canvas in whole pixels, or nothing when render is to return its input.
std::optional<QSize> canvasPixels(QSizeF imageSize, double scale, const StylePreset& style)
{
    if (isIdentity(style) || !isUsable(scale, style) || !usableCanvasSize(imageSize))
        return std::nullopt;
    const double m = margin(scale, style);
    return usableCanvasSize(QSizeF(imageSize.width() + 2 * m, imageSize.height() + 2 * m));
}

} // namespace

bool isIdentity(const StylePreset& style)
{
    return style.cornerRadius <= 0 && !style.shadow && style.padding <= 0
        && style.background == BackgroundKind::none;
}

bool isUsable(double scale, const StylePreset& style)
{
    return std::isfinite(scale) && scale > 0 && std::isfinite(style.cornerRadius)
        && std::isfinite(style.shadowRadius) && std::isfinite(style.shadowOpacity)
        && std::isfinite(style.padding);
}

double margin(double scale, const StylePreset& style)
{
    if (!isUsable(scale, style)) return 0;
    const double shadowMargin = style.shadow ? style.shadowRadius * 1.5 : 0;
    // A negative padding from a hand-edited preset must not crop the picture.
    return std::max(0.0, roundHalfAway(std::max(style.padding, shadowMargin) * scale));
}

double cornerRadius(QSizeF imageSize, double scale, const StylePreset& style)
{
    return std::min(std::min(imageSize.width(), imageSize.height()) * 0.5,
                    style.cornerRadius * scale);
}

QSizeF canvasSize(QSizeF imageSize, double scale, const StylePreset& style)
{
    const auto canvas = canvasPixels(imageSize, scale, style);
    return canvas ? QSizeF(*canvas) : imageSize;
}

QImage render(const QImage& image, double scale, const StylePreset& style)
{
    if (image.isNull() || isIdentity(style) || !isUsable(scale, style)) return image;
    const auto canvasSizePx = canvasPixels(image.size(), scale, style);
    if (!canvasSizePx) return image;
    const QImage source = toImageFormat(image);
    QImage canvas = makeImage(canvasSizePx->width(), canvasSizePx->height());
    if (source.isNull() || canvas.isNull()) return image;

    const int m = int(margin(scale, style));
    const QRect imageRect(m, m, source.width(), source.height());
    const double radius = cornerRadius(source.size(), scale, style);
    paintClipped(canvas, source, imageRect, radius);

    // The canvas now holds just the clipped picture, i.e. the transparency layer, so the
    // shadow is cast once by its whole outline.
    QImage shadowAlpha;
    const double shadowRadius = std::max(0.0, style.shadowRadius) * scale;
    if (style.shadow) {
        // A shadow blur b looks like a Gaussian of standard deviation b / 2.
        shadowAlpha = Blur::gaussianAlpha(canvas, shadowRadius / 2);
        if (shadowAlpha.isNull()) return image;
    }
    if (!style.shadow && style.background == BackgroundKind::none) return canvas;

    const auto paintShadow = [&](QPainter& p) {
        if (!style.shadow) return;
        // Alpha-only images draw as black, the shadow's colour.
        p.setOpacity(unit(style.shadowOpacity));
        p.drawImage(QPointF(0, 0.25 * shadowRadius), shadowAlpha);
        p.setOpacity(1);
    };
    QPainter p(&canvas);
    // Around the picture the canvas is still empty: background, then shadow.
    p.setClipRegion(QRegion(canvas.rect()) - QRegion(imageRect));
    paintBackground(p, canvas.rect(), style);
    paintShadow(p);
    // Within the picture's rectangle the layer is already there: shadow and background
    // go beneath it (destination-over composites the same as drawing them first). An
    // opaque picture hides them everywhere but at its edges and corners.
    const bool opaque = !image.hasAlphaChannel() || isOpaque(source);
    p.setClipRegion(opaque ? QRegion(imageRect) - opaqueCore(imageRect, radius) : QRegion(imageRect));
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    paintShadow(p);
    paintBackground(p, canvas.rect(), style);
    p.end();
    return canvas;
}

} // namespace glimso::StyleRenderer
