#include "editor/pin_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimso {

PinGeometry::PinGeometry(Size imagePixels, double screenScale, Point origin)
    : image_{std::max(1.0, imagePixels.width), std::max(1.0, imagePixels.height)},
      scale_(screenScale > 0 && std::isfinite(screenScale) ? screenScale : 1), origin_(origin)
{
}

Rect PinGeometry::frame() const
{
    return Rect(origin_, Size{image_.width * zoom_ / scale_, image_.height * zoom_ / scale_});
}

double PinGeometry::minZoom() const
{
    // A one-pixel image may not reach kMinSide at all; it then stays at the largest zoom.
    const double side = std::min(image_.width, image_.height) / scale_;
    return std::clamp(kMinSide / side, kMinZoom, kMaxZoom);
}

void PinGeometry::setZoomAbout(Point pointer, double zoom)
{
    const double next = std::clamp(zoom, std::min(minZoom(), 1.0), kMaxZoom);
    // The image point under the pointer, in fractions of the image, stays under it.
    const Rect before = frame();
    const double fx = (pointer.x - before.x()) / before.width();
    const double fy = (pointer.y - before.y()) / before.height();
    zoom_ = next;
    const Rect after = frame();
    origin_ = {pointer.x - fx * after.width(), pointer.y - fy * after.height()};
}

void PinGeometry::zoomAbout(Point pointer, double notches)
{
    if (!std::isfinite(notches) || notches == 0) return;
    setZoomAbout(pointer, zoom_ * std::pow(kWheelStep, notches));
}

void PinGeometry::resetZoom(Point pointer) { setZoomAbout(pointer, 1); }

} // namespace glimso
