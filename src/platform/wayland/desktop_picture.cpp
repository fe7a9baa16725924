/*
 * Cuts a region out of one picture of the desktop and resamples it to the pixel size a display's
 * scale calls for. layout gives the rectangle such a picture covers, scaleFor the density to ask
 * for, and a caller passes both to cut. The shorter cut clips the region and hands it on as both
 * points and layout; the longer one does the work. No state is kept between calls, and an area
 * with nothing to show ends as a failure image.
 */
#include "platform/wayland/desktop_picture.h"

#include "core/image.h"

#include <QCoreApplication>
#include <cmath>

namespace glimso::DesktopPicture {

Rect layout(const std::vector<DisplayInfo>& displays)
{
    Rect all = Rect::null();
    for (const DisplayInfo& d : displays) all = all.isNull() ? d.rect : all.united(d.rect);
    return all;
}

double scaleFor(const std::vector<DisplayInfo>& displays, const Rect& region)
{
    const Point centre{region.midX(), region.midY()};
    for (const DisplayInfo& d : displays)
        if (d.rect.contains(centre)) return d.scale > 0 ? d.scale : 1;
    double best = 0, scale = 1;
    for (const DisplayInfo& d : displays) {
        const double overlap = d.rect.intersected(region).area();
        if (overlap > best && d.scale > 0) {
            best = overlap;
            scale = d.scale;
        }
    }
    return scale;
}

ScreenImage cut(const QImage& picture, const Rect& layout, const Rect& region, double scale)
{
    const Rect area = region.intersected(layout);
    return cut(picture, layout, Placement{area, area}, scale);
}

ScreenImage cut(const QImage& picture, const Rect& shown, const Placement& area, double scale)
{
    if (area.points.isEmpty() || area.layout.isEmpty() || picture.isNull() || shown.isEmpty())
        return ScreenImage::failure(
            QCoreApplication::translate("ScreenService", "The area is not on any display."));
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;

    // The picture's own density, which need not be a display's.
    const double fx = picture.width() / shown.width();
    const double fy = picture.height() / shown.height();
    const Rect& a = area.layout;
    // Edges are rounded, not sizes, so two areas that touch share a pixel boundary: at 1.5 pixels
    // per point an edge at 101 becomes pixel 152 for both.
    const int x0 = int(std::lround((a.minX() - shown.minX()) * fx));
    const int y0 = int(std::lround((a.minY() - shown.minY()) * fy));
    const int x1 = int(std::lround((a.maxX() - shown.minX()) * fx));
    const int y1 = int(std::lround((a.maxY() - shown.minY()) * fy));
    const QRect source = QRect(x0, y0, x1 - x0, y1 - y0).intersected(picture.rect());
    if (source.isEmpty())
        return ScreenImage::failure(
            QCoreApplication::translate("ScreenService", "The area is not on any display."));

    // The tiny addend keeps a product that lands just under a whole number from losing a pixel:
    // 100 points at 1.15 give 114.99999999999999, which would truncate to 114 and not 115.
    const QSize wanted(std::max(1, int(area.points.width() * scale + 1e-9)),
                       std::max(1, int(area.points.height() * scale + 1e-9)));
    // A whole picture that is already the right size is taken as it is: no copy.
    QImage image = source == picture.rect() ? picture : picture.copy(source);
    if (image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {toImageFormat(image), area.points, {}};
}

} // namespace glimso::DesktopPicture
