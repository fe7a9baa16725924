/*
 * Captures open popup menus one by one and returns the window id, outline and mask of each that
 * could be outlined. The menus passed in are matched against a fresh window list, then each gets
 * two separate readings of its shape: the accessibility frame and the opaque box in the alpha of
 * its picture. The accessibility frame wins when usable, the picture's box stands in for it, and a
 * menu with neither is logged and left out. The mask comes from the picture's alpha when that fits
 * the outline, otherwise it is a rounded one at the display's scale.
 */
#include "capture/screen_grabber.h"

#include "core/region_math.h"
#include "diagnostics/app_log.h"
#include "platform/screen_service.h"
#include "platform/window_service.h"
#include "selection/detector.h"
#include "selection/menu_shape.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

// Open menus captured alone right after freezing, each with a mask of its outline so that
// a picked menu keeps its rounded corners.
namespace glimso::ScreenGrabber {
namespace {

constexpr uint8_t kOpaque = 128;
// The least width and height, in points, of an accessibility outline that is used.
constexpr double kMinimumOutline = 8;

// The shortest decimal that reads back as `v`, with at least one fractional digit: "2.0".
QString decimalText(double v)
{
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // 2 prints as "2" and becomes "2.0"; "1.5" has its point already, and an exponent form such as
    // "1e+30" or a value that is not finite stays as it is.
    if (std::isfinite(v) && !text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
    return text;
}

Rect toRect(const PixelBox& b) { return Rect(b.x, b.y, b.width, b.height); }

QString fmtOrNil(const std::optional<Rect>& r)
{
    return r ? Detector::fmt(*r) : QStringLiteral("nil");
}

// round(points × scale), or nothing when that is no sensible mask side.
std::optional<int> roundedPixels(double points, double scale)
{
    const double v = std::round(points * scale);
    // Written as !(v >= 1) so that NaN is refused too; 65536 is the largest side let through.
    // 120.4 points at scale 1.5 make 180.6, which rounds to 181.
    if (!(v >= 1) || v > (1 << 16)) return std::nullopt;
    return static_cast<int>(v);
}

// What the window image tells about the menu's shape.
struct ImageShape {
    QImage image;                   // null when the capture failed
    std::optional<MenuShape::AlphaBuffer> alpha;
    std::optional<PixelBox> opaquePx;
    std::optional<Rect> visible;    // the opaque box in global points
    bool reliable = false;          // transparent margins on all four sides
};

// Fills the fields in turn and stops at the first that cannot be had. `reliable` can thus be true
// only after the alpha and the opaque box were found, which lets menuShots dereference them once
// it has tested it.
ImageShape shapeOf(const QImage& image, const Rect& frame)
{
    ImageShape s;
    s.image = image;
    if (image.isNull()) return s;
    s.alpha = MenuShape::alpha(image);
    if (!s.alpha) return s;
    s.opaquePx = MenuShape::opaqueBounds(*s.alpha, image.width(), image.height(), kOpaque);
    if (!s.opaquePx) return s;
    s.visible = MenuShape::visibleRect(frame, image.width(), *s.opaquePx);
    const PixelBox& b = *s.opaquePx;
    // An opaque box that reaches an edge of the picture does not show where the menu ends. In a
    // picture 200 pixels wide, a box from 10 to 190 passes across, one from 0 to 190 does not.
    s.reliable = b.x > 0 && b.y > 0 && b.maxX() < image.width() && b.maxY() < image.height();
    return s;
}

struct Placement {
    double scale = 2; // a menu on no known display is taken for a HiDPI one
    Rect displayRect = Rect::null();
};

// The display that holds the frame's centre decides, so a menu across two displays still gets a
// single scale; the first match wins. A display scale that is not finite or not positive counts as
// 1.
Placement placementOf(const Rect& frame, const std::vector<DisplayInfo>& displays)
{
    for (const DisplayInfo& d : displays)
        if (d.rect.contains(frame.center()))
            return {std::isfinite(d.scale) && d.scale > 0 ? d.scale : 1, d.rect};
    return {};
}

} // namespace

std::vector<MenuShot> menuShots(ScreenService& screens, WindowService& windows, Detector& detector,
                                const std::vector<WindowInfo>& menus,
                                std::chrono::steady_clock::time_point frozenAt)
{
    std::vector<const WindowInfo*> popupMenus;
    for (const WindowInfo& m : menus)
        if (m.owner == QLatin1String("Menu")) popupMenus.push_back(&m);
    if (popupMenus.empty()) return {};

    const std::vector<DisplayInfo> displays = screens.displays();
    const std::vector<WindowEntry> listed = windows.onScreenWindows();

    std::vector<MenuShot> shots;
    for (const WindowInfo* menu : popupMenus) {
        const auto entry = std::find_if(listed.begin(), listed.end(),
                                        [&](const WindowEntry& e) { return e.info.id == menu->id; });
        if (entry == listed.end()) continue; // closed since it was listed
        // Position and owner come from the fresh entry, since the menu may have moved after
        // `menus` was listed.
        const Rect frame = entry->info.rect;
        const QString app = entry->info.owner.isEmpty() ? QStringLiteral("-") : entry->info.owner;
        const Placement place = placementOf(frame, displays);

        // The outline is read before the capture: the menu may close at any moment.
        const std::optional<Rect> axOutline = detector.axMenuFrame(menu->pid, frame);
        const ScreenImage shot = screens.captureWindow(menu->id);
        const ImageShape shape = shapeOf(shot.ok() ? shot.image : QImage(), frame);
        const int imageWidth = shape.image.width();
        const int imageHeight = shape.image.height();
        const QString imageSize = QString::number(imageWidth) + 'x' + QString::number(imageHeight);
        const auto msAfterFreeze = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - frozenAt)
                                       .count();
        const std::optional<Rect> opaqueRect =
            shape.opaquePx ? std::optional(toRect(*shape.opaquePx)) : std::nullopt;

        // The frame is widened by one point on each side, so that an outline slightly over the
        // edge still counts: a frame from 100 to 300 admits one from 99 to 301.
        const bool axUsable = axOutline && axOutline->width() >= kMinimumOutline
            && axOutline->height() >= kMinimumOutline && frame.insetBy(-1, -1).contains(*axOutline);

        Rect outline;
        QString source;
        bool alphaMask = false;
        if (axUsable) {
            outline = *axOutline;
            source = QStringLiteral("accessibility");
            // The picture's alpha may mask the accessibility outline only when both rectangles
            // nearly agree; otherwise the mask would be laid over an area it was not made for.
            alphaMask = shape.reliable && RegionMath::nearlySame(*shape.visible, *axOutline, 2);
        } else if (shape.reliable) {
            outline = *shape.visible;
            source = QStringLiteral("alone");
            alphaMask = true;
        } else {
            AppLog::info(QStringLiteral("menushape"),
                         "shot none id=" + QString::number(menu->id) + " app=" + app
                             + " frame=" + Detector::fmt(frame) + " ax=" + fmtOrNil(axOutline)
                             + " opaquePx=" + fmtOrNil(opaqueRect) + " image=" + imageSize);
            continue;
        }

        std::optional<QImage> mask;
        if (alphaMask) {
            mask = MenuShape::maskImage(*shape.alpha, imageWidth, imageHeight, *shape.opaquePx);
        } else {
            // The mask's size is derived from the outline here, not from the picture: 180 × 240
            // points at scale 2 ask for 360 × 480 pixels.
            const auto w = roundedPixels(outline.width(), place.scale);
            const auto h = roundedPixels(outline.height(), place.scale);
            if (w && h) mask = MenuShape::roundedMask(*w, *h, place.scale);
        }
        // The mask can be missing, for example when a side of the outline rounds to less than one
        // pixel; the menu is then left out.
        if (!mask) continue;

        // Built by concatenation: application names may contain "%1".
        AppLog::info(QStringLiteral("menushape"),
                     "shot id=" + QString::number(menu->id) + " app=" + app + " frame="
                         + Detector::fmt(frame) + " display="
                         + (place.displayRect.isNull() ? QStringLiteral("?")
                                                       : Detector::fmt(place.displayRect))
                         + " scale=" + decimalText(place.scale) + " ax=" + fmtOrNil(axOutline)
                         + " image=" + imageSize + " opaquePx=" + fmtOrNil(opaqueRect)
                         + " reliable=" + (shape.reliable ? "true" : "false") + " outline="
                         + Detector::fmt(outline) + " source=" + source
                         + " mask=" + (alphaMask ? "alpha" : "rounded")
                         + " msAfterFreeze=" + QString::number(msAfterFreeze));
        shots.push_back({menu->id, outline, *mask});
    }
    return shots;
}

} // namespace glimso::ScreenGrabber
