#pragma once

#include "platform/screen_service.h"

#include <QRect>
#include <QString>
#include <vector>

namespace glimso {

// A monitor as the X server reports it, in root-window pixels.
struct X11Monitor {
    uint32_t id = 0;
    QRect pixels;
    QString name;
    bool primary = false;
};

// Which report to believe: RandR's monitors, unless Xinerama knows more heads (a server
// joining several X screens with Xinerama reports them only there).
std::vector<X11Monitor> chooseMonitors(std::vector<X11Monitor> randr, std::vector<X11Monitor> xinerama);

// The displays for the monitors the server reported: empty ones dropped, the primary first
// (else the one at the top-left), rectangles in points. Without any usable monitor the
// whole root is one display with id 1.
std::vector<DisplayInfo> displaysFrom(const std::vector<X11Monitor>& monitors,
                                      const QRect& rootPixels, double scale);

// Points and pixels of the X server's one coordinate space, `scale` pixels per point.
Rect pointsFromPixels(const QRect& pixels, double scale);
// The pixels a rectangle of points covers: edges rounded to the nearest pixel.
QRect pixelsFromPoints(const Rect& points, double scale);

} // namespace glimso
