#pragma once

#include "core/geometry.h"

#include <QtGlobal>
#include <array>
#include <optional>

// The measurements of the marks, as pure functions, so that the renderer, the editor
// and the tests agree on every length. Image pixels, origin top-left, y downwards.
namespace glimso::AnnotationGeometry {

// Arrow head length: 4.5 × size, at least 14, but never more than 0.6 of the arrow.
double arrowHeadLength(double size, double length);
// Half the opening angle of the head, π/7 (about 25.7°).
inline constexpr double kArrowHeadHalfAngle = 3.14159265358979323846 / 7;

struct ArrowShape {
    // The shaft stops under the head (0.8 of its length before the tip), so its round
    // cap does not poke out of the point.
    Point shaftStart;
    Point shaftEnd;
    // Tip first, then the two back corners.
    std::array<Point, 3> head;
    double headLength = 0;
};
// The arrow from `start` to `end` with its head at `end`; nothing when it is 1 pixel
// long or shorter, or not a finite length.
std::optional<ArrowShape> arrowShape(Point start, Point end, double size);

// Box corner radius: 1.5 × size, at most half the width and half the height, never < 0.
double boxCornerRadius(double size, double width, double height);

// Text marks: the font's pixel size, and the baseline of line `line` (from 1).
double textFontSize(double size);
double textBaselineY(double startY, int line, double fontSize);
// Width of the halo stroked around the glyphs: 12 % of the font size.
double textHaloWidth(double fontSize);

struct BadgeMetrics {
    double radius = 0;
    double ringWidth = 0;
    // The ring is stroked on a circle this much smaller than the badge.
    double ringInset = 0;
    double fontSize = 0;
    // The drop shadow falls straight down.
    double shadowOffset = 0;
    double shadowBlur = 0;
};
// A badge of the given size showing a number of `characters` characters.
BadgeMetrics badgeMetrics(double size, qsizetype characters);

struct MagnifierMetrics {
    // Bubble radius, at least 40.
    double radius = 0;
    double ringWidth = 0;
    // The circle around the magnified spot, and the line width of it and the connector.
    double spotRadius = 0;
    double spotLineWidth = 0;
    double shadowOffset = 0;
    double shadowBlur = 0;
};
MagnifierMetrics magnifierMetrics(double size);

struct Segment {
    Point from;
    Point to;
};
// The line from the spot circle's edge to the bubble's edge; nothing when the bubble
// centre is not more than 1.5 bubble radii from the spot.
std::optional<Segment> magnifierConnector(Point spot, Point bubble, double radius);

// The pixelation block of blur marks on an image `width` pixels wide: 1/120 of the
// width, at least 8 pixels.
double pixelateBlock(int width);

} // namespace glimso::AnnotationGeometry
