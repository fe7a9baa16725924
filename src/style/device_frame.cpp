/*
 * Draws a capture inside a browser window or a laptop. The geometry functions derive all
 * rectangles from the picture size and scale, and the two drawing functions only paint what these
 * give them. outputPixels decides whether a frame is possible and how large it gets; outputSize
 * and render both ask it, so they agree on the size unless a raster cannot be made, when render
 * alone falls back to the input.
 */
#include "style/device_frame.h"

#include "core/geometry.h"
#include "core/image.h"
#include "style/canvas_limits.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace glimso::DeviceFrame {

namespace {

QColor grey(double g) { return QColor::fromRgbF(g, g, g); }

bool isUsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

RoundedRect fitted(const QRectF& rect, double radius) { return {rect, fittedRadius(rect, radius)}; }

QPainterPath path(const RoundedRect& r)
{
    QPainterPath p;
    p.addRoundedRect(r.rect, r.radius, r.radius);
    return p;
}

void drawBrowser(QImage& out, const QImage& image, const BrowserGeometry& g)
{
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The picture's bottom corners are rounded with the toolbar's.
    p.setClipPath(path(g.window));
    // Fills the whole window; the toolbar is simply the strip above the picture that stays
    // uncovered.
    p.fillRect(out.rect(), QColor::fromRgbF(0.93, 0.93, 0.94));
    p.drawImage(g.picture.topLeft(), image);
    p.setClipping(false);

    p.setBrush(grey(0.72));
    for (const QRectF& dot : g.dots) p.drawEllipse(dot);
    if (g.addressBar) {
        p.setBrush(grey(1.0));
        p.drawPath(path(*g.addressBar));
    }
    p.fillRect(g.separator, grey(0.8));
}

void drawLaptop(QImage& out, const QImage& image, const LaptopGeometry& g)
{
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.11, 0.11, 0.12));
    // Painted before the picture, so the rim of the lid left uncovered becomes the bezel.
    p.drawPath(path(g.lid));
    p.drawImage(g.picture.topLeft(), image);

    // The notch is cut by the base's outline, so only a recess in its top edge shows.
    p.setClipPath(path(g.base));
    QLinearGradient shade(g.base.rect.topLeft(), g.base.rect.bottomLeft());
    shade.setColorAt(0, grey(0.86));
    shade.setColorAt(1, grey(0.62));
    p.fillRect(g.base.rect, shade);
    p.setBrush(grey(0.55));
    p.drawPath(path(g.notch));
    p.setClipping(false);
}

// The framed size in whole pixels, or nothing when render is to return its input.
std::optional<QSize> outputPixels(QSizeF imageSize, DeviceFrameKind kind, double scale)
{
    // The picture size is checked before any geometry is computed, and the framed size again
    // afterwards, since the frame can push a large picture over the canvas limit.
    if (kind == DeviceFrameKind::none || !isUsableScale(scale) || !usableCanvasSize(imageSize))
        return std::nullopt;
    return usableCanvasSize(kind == DeviceFrameKind::browser
                                ? browserGeometry(imageSize, scale).output
                                : laptopGeometry(imageSize, scale).output);
}

} // namespace

// A negative radius comes out as 0.
double fittedRadius(const QRectF& rect, double radius)
{
    // A radius beyond half the shorter side has no meaning (and upsets some path
    // builders); tiny pictures get fully rounded ends instead.
    return std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
}

BrowserGeometry browserGeometry(QSizeF imageSize, double s)
{
    BrowserGeometry g;
    const double w = imageSize.width();
    // Rounded so that the picture starts on a whole pixel: scale 1.1 gives 41.8, hence 42.
    const double t = roundHalfAway(38 * s);
    g.toolbarHeight = t;
    g.output = QSizeF(w, imageSize.height() + t);
    g.picture = QRectF(QPointF(0, t), imageSize);
    g.window = fitted(QRectF(QPointF(0, 0), g.output), 10 * s);

    const double cy = t / 2;
    const double d = 11 * s;
    // Dots 11 wide with gaps of 7: at scale 1 their left edges are at 14, 32 and 50, and the last
    // one ends at 61.
    for (int i = 0; i < 3; ++i) g.dots[i] = QRectF(14 * s + i * (d + 7 * s), cy - d / 2, d, d);

    // Centred, the bar keeps at least 80 points free on each side, which clears the dots. At scale
    // 1 a picture 400 wide gives min(240, 200) = 200; one 200 wide gives 40, which is not above
    // the minimum, so there is no bar.
    const double u = std::min(w - 160 * s, w / 2);
    if (u > 40 * s) g.addressBar = fitted(QRectF((w - u) / 2, cy - 11 * s, u, 22 * s), 6 * s);

    // At least one pixel thick, and laid in the toolbar's last rows so that it covers none of the
    // picture.
    const double line = std::max(s, 1.0);
    g.separator = QRectF(0, t - line, w, line);
    return g;
}

LaptopGeometry laptopGeometry(QSizeF imageSize, double s)
{
    LaptopGeometry g;
    const double w = imageSize.width();
    const double h = imageSize.height();
    const double b = roundHalfAway(14 * s);
    const double k = roundHalfAway(16 * s);
    // The base sticks out by 8 % of the picture width on each side, whatever the scale.
    const double m = roundHalfAway(0.08 * w);
    g.bezel = b;
    g.baseHeight = k;
    g.sideMargin = m;
    // A picture of 1000 × 600 at scale 1 has b = 14, k = 16 and m = 80, so the output is 1188 ×
    // 644.
    g.output = QSizeF(w + 2 * m + 2 * b, h + 2 * b + k);
    const double W = g.output.width();
    const double H = g.output.height();

    g.lid = fitted(QRectF(m, 0, w + 2 * b, h + 2 * b), 18 * s);
    g.picture = QRectF(QPointF(m + b, b), imageSize);
    // H - k equals the lid's height, so the base begins exactly where the lid ends.
    g.base = fitted(QRectF(0, H - k, W, k), std::min(10 * s, k / 2));
    const double notchWidth = 0.14 * W;
    // The notch straddles the top edge of the base, 0.35 k above and 0.35 k below it. The clip in
    // drawLaptop leaves the lower half: 5.6 pixels deep when k is 16.
    g.notch = fitted(QRectF((W - notchWidth) / 2, H - 1.35 * k, notchWidth, 0.7 * k), 0.3 * k);
    return g;
}

QSizeF outputSize(QSizeF imageSize, DeviceFrameKind kind, double scale)
{
    const auto out = outputPixels(imageSize, kind, scale);
    return out ? QSizeF(*out) : imageSize;
}

QImage render(const QImage& image, DeviceFrameKind kind, double scale)
{
    if (image.isNull()) return image;
    const auto size = outputPixels(image.size(), kind, scale);
    if (!size) return image;
    const QImage source = toImageFormat(image);
    QImage out = makeImage(size->width(), size->height());
    if (source.isNull() || out.isNull()) return image;

    // outputPixels has already turned `none` away, so whatever is not a browser here is drawn as a
    // laptop.
    if (kind == DeviceFrameKind::browser)
        drawBrowser(out, source, browserGeometry(source.size(), scale));
    else
        drawLaptop(out, source, laptopGeometry(source.size(), scale));
    return out;
}

} // namespace glimso::DeviceFrame
