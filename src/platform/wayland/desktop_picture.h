#pragma once

#include "platform/screen_service.h"

#include <QImage>
#include <vector>

namespace glimso {

// The portal answers with one picture of the whole desktop; these cut it into what the
// screen service is asked for. The picture's own density may differ from a display's
// (a desktop with a 2× and a 1× output is pictured at 2× throughout), so every cut is
// brought to the density of the display it lies on.
namespace DesktopPicture {

// What a picture of the whole desktop shows: the union of the displays, in points.
Rect layout(const std::vector<DisplayInfo>& displays);

// The pixels per point a region is captured at: those of the display holding the region's
// centre, else of the display it overlaps most; 1 without any.
double scaleFor(const std::vector<DisplayInfo>& displays, const Rect& region);

// `region` out of `picture`, which shows `layout`, at `scale` pixels per point:
// truncate(points × scale) pixels for a display's own rectangle. A failure when the region
// misses the layout or the picture is empty. For a desktop laid out in points.
ScreenImage cut(const QImage& picture, const Rect& layout, const Rect& region, double scale);

// An area of the desktop in Glimso's points and where it lies in the compositor's layout,
// which a picture of the desktop is laid out in (the two differ where the compositor lays
// its outputs out in pixels).
struct Placement {
    Rect points;
    Rect layout;
};
// `area` out of `picture`, which shows `shown` (in layout units), at `scale` pixels per
// point; the image says it shows area.points.
ScreenImage cut(const QImage& picture, const Rect& shown, const Placement& area, double scale);

} // namespace DesktopPicture
} // namespace glimso
