/*
 * Works out what an accepted pick captures, in functions that keep no state. The context settles
 * the rectangle in global points; cropInPixels turns it into pixels of the frozen image, and
 * matchingShot compares it with the menu shots to find the mask that masked then applies to the
 * crop.
 */
#include "capture/capture_plan.h"

#include "core/region_math.h"
#include "core/image.h"

#include <QPainter>

namespace glimso {

std::optional<QString> CapturePlan::appFor(const Selection& selection,
                                           const std::vector<WindowInfo>& windows)
{
    if (selection.window) return selection.window->owner;
    const Point mid{selection.rect.midX(), selection.rect.midY()};
    for (const WindowInfo& w : windows)
        if (w.rect.contains(mid)) return w.owner;
    return std::nullopt;
}

CaptureContext CapturePlan::context(const Selection& selection, const FrozenDisplay& display,
                                    bool widenToWindow)
{
    CaptureContext c;
    c.scale = display.scale();
    c.captureRect = selection.rect;
    if (widenToWindow && selection.window) {
        const Rect visible = selection.window->rect.intersected(display.rect);
        // The slack of 2 points lets a pick that just overshoots the window's edge still count as
        // inside. With 1000 by 800 points visible, a pick under 720000 square points widens; a
        // larger one stays as picked, without a focus.
        if (!visible.isNull() && visible.insetBy(-2, -2).contains(selection.rect)
            && selection.rect.area() < 0.9 * visible.area()) {
            c.captureRect = visible;
            c.focus = selection.rect;
        }
    }
    return c;
}

QRect CapturePlan::cropInPixels(const Rect& captureRect, const FrozenDisplay& display)
{
    const double s = display.scale();
    // With scale 2 and a display starting at x 1920, a rectangle at x 2020 is local 100 and pixel
    // 200.
    const Rect local = captureRect.offsetBy(-display.rect.minX(), -display.rect.minY());
    const Rect px = Rect(local.minX() * s, local.minY() * s, local.width() * s, local.height() * s)
                        .integral()
                        .intersected(Rect(0, 0, display.image.width(), display.image.height()));
    if (px.isNull() || px.isEmpty()) return {};
    return QRect(int(px.minX()), int(px.minY()), int(px.width()), int(px.height()));
}

std::optional<std::size_t> CapturePlan::matchingShot(const Rect& captureRect,
                                                     const std::vector<MenuShot>& shots)
{
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (RegionMath::nearlySame(shots[i].rect.integral(), captureRect, 2)) return i;
    return std::nullopt;
}

QImage CapturePlan::masked(const QImage& crop, const QImage& mask)
{
    if (crop.isNull() || mask.isNull()) return crop;
    // The grey level is the coverage: the same bytes read as an alpha-only image.
    QImage alpha = mask.convertToFormat(QImage::Format_Grayscale8)
                       .scaled(crop.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Reinterpreting needs formats of equal depth, and both hold 8 bits a pixel, so the grey bytes
    // stay as they are.
    alpha.reinterpretAsFormat(QImage::Format_Alpha8);
    QImage out = toImageFormat(crop);
    QPainter p(&out);
    // Multiplies the crop's own alpha by the mask's; the colour comes from the crop alone.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

} // namespace glimso
