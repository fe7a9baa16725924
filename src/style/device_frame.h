#pragma once

#include "settings/setting_enums.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <array>
#include <optional>

// Dresses a capture as shown on a device: a browser window (toolbar with three dots and an
// address bar above the picture) or a laptop (dark bezel with a base below). Lengths in
// pixels of the output, origin top-left; `scale` is image pixels per point.
namespace glimso::DeviceFrame {

// A rectangle with the corner radius it is drawn with.
struct RoundedRect {
    QRectF rect;
    double radius = 0;
};

struct BrowserGeometry {
    QSizeF output;
    double toolbarHeight = 0;
    QRectF picture;
    RoundedRect window;          // the whole output, light grey
    std::array<QRectF, 3> dots;  // filled circles
    std::optional<RoundedRect> addressBar;  // left out on narrow pictures
    QRectF separator;
};

struct LaptopGeometry {
    QSizeF output;
    double bezel = 0;
    double baseHeight = 0;
    double sideMargin = 0;
    RoundedRect lid;
    QRectF picture;
    RoundedRect base;
    RoundedRect notch;  // drawn only where it lies inside the base
};

// The largest radius a rounded rectangle of that size can take: half its shorter side.
double fittedRadius(const QRectF& rect, double radius);

BrowserGeometry browserGeometry(QSizeF imageSize, double scale);
LaptopGeometry laptopGeometry(QSizeF imageSize, double scale);

// The framed size, or the image size when render would return its input.
QSizeF outputSize(QSizeF imageSize, DeviceFrameKind kind, double scale);

// The framed image; `image` itself (same shared data) for `none`, an empty image, a scale
// that is not finite and positive, or when a raster cannot be made.
QImage render(const QImage& image, DeviceFrameKind kind, double scale);

} // namespace glimso::DeviceFrame
