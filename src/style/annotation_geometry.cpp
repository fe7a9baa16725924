/*
 * Turns the size and points of a mark into the lengths and positions it is drawn with. The results
 * depend on the arguments alone, mostly as fixed multiples of the size, with floors that keep
 * small marks visible. The arrow and the connector can also come out as nothing, when their end
 * points are too close together or their distance is not finite.
 */
#include "style/annotation_geometry.h"

#include <algorithm>
#include <cmath>

namespace glimso::AnnotationGeometry {

double arrowHeadLength(double size, double length)
{
    // The 0.6 cap is applied last and so beats the floor: size 2 on an arrow of 10 pixels gives
    // max(9, 14) = 14, then 6.
    return std::min(std::max(4.5 * size, 14.0), 0.6 * length);
}

std::optional<ArrowShape> arrowShape(Point start, Point end, double size)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    // Negated so that a NaN length is rejected too.
    if (!(length > 1) || !std::isfinite(length)) return std::nullopt;

    const double angle = std::atan2(dy, dx);
    const double h = arrowHeadLength(size, length);
    // Steps back from the tip against direction `a`; turning the angle either way yields the two
    // back corners.
    auto back = [&](double a, double distance) {
        return Point{end.x - distance * std::cos(a), end.y - distance * std::sin(a)};
    };
    ArrowShape shape;
    shape.headLength = h;
    shape.shaftStart = start;
    shape.shaftEnd = back(angle, 0.8 * h);
    shape.head = {end, back(angle - kArrowHeadHalfAngle, h), back(angle + kArrowHeadHalfAngle, h)};
    return shape;
}

double boxCornerRadius(double size, double width, double height)
{
    return std::max(0.0, std::min({1.5 * size, width / 2, height / 2}));
}

double textFontSize(double size) { return 6 * size; }

double textBaselineY(double startY, int line, double fontSize)
{
    return startY + 1.05 * line * fontSize;
}

double textHaloWidth(double fontSize) { return 0.12 * fontSize; }

BadgeMetrics badgeMetrics(double size, qsizetype characters)
{
    BadgeMetrics m;
    m.radius = 4.5 * size;
    m.ringWidth = std::max(0.12 * m.radius, 1.5);
    m.ringInset = 0.06 * m.radius;
    // Two or more characters get a smaller font: at size 4 the radius is 18, and the font drops
    // from 20.7 to 17.1.
    m.fontSize = m.radius * (characters < 2 ? 1.15 : 0.95);
    m.shadowOffset = 0.08 * m.radius;
    m.shadowBlur = 0.3 * m.radius;
    return m;
}

MagnifierMetrics magnifierMetrics(double size)
{
    MagnifierMetrics m;
    const double r0 = 20 * size;
    // The ring follows the radius before its floor: size 1 gives r0 = 20, so ring 2 and radius 40;
    // size 3 gives 60 and ring 3.
    m.ringWidth = r0 >= 40 ? std::max(0.05 * r0, 2.0) : 2.0;
    m.radius = std::max(r0, 40.0);
    m.spotRadius = m.radius / 2;
    m.spotLineWidth = 0.6 * m.ringWidth;
    m.shadowOffset = 0.05 * m.radius;
    m.shadowBlur = 0.25 * m.radius;
    return m;
}

std::optional<Segment> magnifierConnector(Point spot, Point bubble, double radius)
{
    const double dx = bubble.x - spot.x;
    const double dy = bubble.y - spot.y;
    const double d = std::hypot(dx, dy);
    if (!(d > 1.5 * radius) || !std::isfinite(d)) return std::nullopt;
    const double ux = dx / d;
    const double uy = dy / d;
    // With radius 40 and centres 100 apart, the line runs from 20 to 60 along the way.
    return Segment{{spot.x + ux * radius / 2, spot.y + uy * radius / 2},
                   {bubble.x - ux * radius, bubble.y - uy * radius}};
}

// The floor holds up to a width of 960; a width of 2400 gives 20.
double pixelateBlock(int width) { return std::max(width / 120.0, 8.0); }

} // namespace glimso::AnnotationGeometry
