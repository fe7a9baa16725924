#pragma once

#include "core/geometry.h"

#include <QSize>
#include <QString>

namespace glimso {

// Where a Wayland display lies in Glimso's points, in the compositor's layout and in
// pixels: the one place these are told apart. Points are the units of the surfaces on a
// display (what the overlay's pointer events and window sizes count in); the layout is
// what Qt's screen geometry gives and what a picture of the whole desktop is laid out in;
// the scale is the display's true pixels per point.
//
// Most compositors lay their outputs out in points, so points and layout agree, and only
// a fractional scale (Qt rounds the ratio up to 2 for 1.5) needs the output's pixels for
// the true scale. Mutter without fractional scaling lays its outputs out in pixels: Qt then
// reports a 1920×1080 screen at ratio 2 for a monitor whose surfaces are 960×540 points.
namespace DisplayMap {

// A screen as Qt reports it, with the output's own pixel size where the compositor said it.
struct Screen {
    Rect geometry;      // Qt's geometry
    double ratio = 1;   // Qt's device pixel ratio
    QSize pixels;       // the output's current mode, turned as shown; invalid when unknown
};

struct Mapped {
    Rect points;      // the display in Glimso's global points
    Rect layout;      // the display in the compositor's layout (Qt's geometry)
    double scale = 1; // pixels per point

    friend bool operator==(const Mapped&, const Mapped&) = default;
};

Mapped map(const Screen& screen);

// A rectangle in points on `display` in the compositor's layout units.
Rect toLayout(const Mapped& display, const Rect& points);

} // namespace DisplayMap
} // namespace glimso
