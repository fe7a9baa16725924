#include "capture/screen_grabber.h"

#include "core/image.h"
#include "diagnostics/app_log.h"
#include "platform/screen_service.h"
#include "platform/window_service.h"
#include "selection/detector.h"
#include "selection/menu_shape.h"
#include "selection/popup_geometry.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

// A fresh capture of the picked window without what covers it: the window alone when the
// selection lies within it, else the region with only that application's windows.
namespace glimso::ScreenGrabber {
namespace {

// How far the selection may stick out of the window and still be taken from it alone.
constexpr double kWindowSlack = 6;
constexpr uint8_t kOpaque = 128;

bool withinWindow(const Rect& rect, const Rect& window)
{
    const Rect inter = rect.intersected(window);
    if (inter.isNull()) return false;
    return std::abs(rect.minX() - inter.minX()) < kWindowSlack
        && std::abs(rect.minY() - inter.minY()) < kWindowSlack
        && std::abs(rect.maxX() - inter.maxX()) < kWindowSlack
        && std::abs(rect.maxY() - inter.maxY()) < kWindowSlack;
}

std::optional<int> roundedPixels(double points, double scale)
{
    const double v = std::round(points * scale);
    if (!(v >= 1) || v > (1 << 16)) return std::nullopt;
    return static_cast<int>(v);
}

GrabError failed(const ScreenImage& shot)
{
    return {shot.error.isEmpty()
                ? QCoreApplication::translate("ScreenGrabber", "The window could not be captured.")
                : shot.error};
}

GrabResult<std::optional<QImage>> fromWindow(ScreenService& screens, const Rect& rect,
                                             uint32_t windowId, const Rect& frame)
{
    const ScreenImage shot = screens.captureWindow(windowId);
    if (!shot.ok()) return failed(shot);
    const QImage& image = shot.image;
    const int w = image.width();
    const int h = image.height();

    // A window image whose content does not reach its edges shows something else than the
    // window (a half-drawn or shrunken surface): the frozen image is the better source.
    const auto alpha = MenuShape::alpha(image);
    const auto opaquePx = alpha ? MenuShape::opaqueBounds(*alpha, w, h, kOpaque) : std::nullopt;
    if (!PopupGeometry::fillsImage(opaquePx, w, h)) {
        const QString content = opaquePx
            ? Detector::fmt(Rect(opaquePx->x, opaquePx->y, opaquePx->width, opaquePx->height))
            : QStringLiteral("none");
        AppLog::info(QStringLiteral("detect"), "clean capture rejected: content " + content + " in "
                                                   + QString::number(w) + 'x' + QString::number(h)
                                                   + " px");
        return std::optional<QImage>();
    }

    // The window image's own density, which may differ from the frame's nominal one.
    if (!(frame.width() > 0)) return std::optional<QImage>();
    const double s = w / frame.width();
    const Rect local = rect.offsetBy(-frame.minX(), -frame.minY());
    const Rect crop = Rect(local.minX() * s, local.minY() * s, local.width() * s, local.height() * s)
                          .integral()
                          .intersected(Rect(0, 0, w, h));
    if (crop.isEmpty()) return std::optional<QImage>();
    if (crop == Rect(0, 0, w, h)) return std::optional(image);
    return std::optional(image.copy(int(crop.minX()), int(crop.minY()), int(crop.width()),
                                    int(crop.height())));
}

GrabResult<std::optional<QImage>> fromApplicationRegion(ScreenService& screens, const Rect& rect,
                                                        int32_t pid, double scale)
{
    const auto w = roundedPixels(rect.width(), scale);
    const auto h = roundedPixels(rect.height(), scale);
    if (!w || !h) return std::optional<QImage>();
    // Windows of no known process belong to no application: nothing of them is shown.
    if (pid <= 0) return std::optional(makeImage(*w, *h));
    const ScreenImage shot = screens.captureApplicationRegion(rect, pid);
    if (!shot.ok()) return failed(shot);
    QImage image = shot.image;
    // At the frozen image's density, so that clean and frozen crops are interchangeable.
    if (image.size() != QSize(*w, *h))
        image = toImageFormat(image.scaled(*w, *h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return std::optional(image);
}

} // namespace

GrabResult<std::optional<QImage>> cleanCapture(ScreenService& screens, WindowService& windows,
                                               const Rect& rect, const WindowInfo& window,
                                               const FrozenDisplay& display)
{
    if (rect.isEmpty()) return std::optional<QImage>();
    const std::vector<WindowEntry> listed = windows.onScreenWindows();
    const auto entry = std::find_if(listed.begin(), listed.end(),
                                    [&](const WindowEntry& e) { return e.info.id == window.id; });
    if (entry == listed.end()) return std::optional<QImage>(); // closed in the meantime

    const double scale = display.scale();
    if (!std::isfinite(scale) || !(scale > 0)) return std::optional<QImage>();

    if (withinWindow(rect, window.rect))
        return fromWindow(screens, rect, window.id, entry->info.rect);

    const std::vector<DisplayInfo> displays = screens.displays();
    if (std::none_of(displays.begin(), displays.end(),
                     [&](const DisplayInfo& d) { return d.id == display.id; }))
        return std::optional<QImage>();
    return fromApplicationRegion(screens, rect, window.pid, scale);
}

} // namespace glimso::ScreenGrabber
