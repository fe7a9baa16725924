#pragma once

#include "core/geometry.h"

namespace glimso {

// Where a pinned image's window is and how large it shows the image. The window is the
// image and nothing else: at zoom 1 one image pixel is one device pixel of the screen, so a
// capture pins at the size it was taken. Wheel zoom keeps the image point under the pointer
// where it was.
class PinGeometry {
public:
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;
    static constexpr double kWheelStep = 1.25; // one notch of the wheel
    static constexpr double kMinSide = 8;      // points: a pin never shrinks out of reach

    // A pin of an image of `imagePixels` on a screen of `screenScale` device pixels per
    // point, its top-left corner at `origin` (global points). A scale of 0 or less counts as 1.
    PinGeometry(Size imagePixels, double screenScale, Point origin = {});

    double zoom() const { return zoom_; }
    double screenScale() const { return scale_; }
    Size imagePixels() const { return image_; }
    // The window in global points.
    Rect frame() const;

    void moveTo(Point origin) { origin_ = origin; }
    // Zooms by `notches` wheel notches (positive: larger) about `pointer`, global points.
    // The zoom stays in [kMinZoom, kMaxZoom] and above kMinSide.
    void zoomAbout(Point pointer, double notches);
    // Back to 100 % about the pointer.
    void resetZoom(Point pointer);

private:
    void setZoomAbout(Point pointer, double zoom);
    double minZoom() const;

    Size image_;
    double scale_ = 1;
    Point origin_;
    double zoom_ = 1;
};

} // namespace glimso
