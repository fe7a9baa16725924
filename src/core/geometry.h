#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Geometry in global points, top-left origin, y growing downwards.
//
// The rules are those of CoreGraphics, which the capture logic's numbers depend on:
// - a rectangle is always standardised (a negative size flips its origin);
// - the intersection of rectangles that do not meet is the null rectangle, not an
//   empty rectangle at the origin (rectangles that only touch meet in a zero-area one);
// - "made integral" is the smallest whole-number rectangle containing the rectangle;
// - a point is inside when minX <= x < maxX and minY <= y < maxY;
// - rounding is to the nearest whole number with halves away from zero.
namespace glimso {

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline double roundHalfAway(double v) { return std::round(v); }

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

class Rect {
public:
    constexpr Rect() = default;
    Rect(double x, double y, double width, double height)
    {
        if (width < 0) { x += width; width = -width; }
        if (height < 0) { y += height; height = -height; }
        x_ = x; y_ = y; w_ = width; h_ = height;
    }
    Rect(Point origin, Size size) : Rect(origin.x, origin.y, size.width, size.height) {}

    // The null rectangle: the result of intersecting rectangles that do not meet.
    static Rect null()
    {
        Rect r;
        r.x_ = r.y_ = std::numeric_limits<double>::infinity();
        return r;
    }

    bool isNull() const { return std::isinf(x_) || std::isinf(y_); }
    // Null, or without area.
    bool isEmpty() const { return isNull() || w_ == 0 || h_ == 0; }

    double x() const { return x_; }
    double y() const { return y_; }
    double width() const { return w_; }
    double height() const { return h_; }
    Point origin() const { return {x_, y_}; }
    Size size() const { return {w_, h_}; }
    double minX() const { return x_; }
    double minY() const { return y_; }
    double maxX() const { return x_ + w_; }
    double maxY() const { return y_ + h_; }
    double midX() const { return x_ + w_ / 2; }
    double midY() const { return y_ + h_ / 2; }
    Point center() const { return {midX(), midY()}; }
    double area() const { return isNull() ? 0 : w_ * h_; }

    bool contains(Point p) const
    {
        return !isNull() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool contains(const Rect& r) const
    {
        return !isNull() && !r.isNull() && r.minX() >= minX() && r.maxX() <= maxX()
            && r.minY() >= minY() && r.maxY() <= maxY();
    }

    Rect intersected(const Rect& o) const
    {
        if (isNull() || o.isNull()) return null();
        const double x0 = std::max(minX(), o.minX());
        const double y0 = std::max(minY(), o.minY());
        const double x1 = std::min(maxX(), o.maxX());
        const double y1 = std::min(maxY(), o.maxY());
        if (x1 < x0 || y1 < y0) return null();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Whether the rectangles share some area.
    bool intersects(const Rect& o) const { return !intersected(o).isEmpty(); }

    Rect united(const Rect& o) const
    {
        if (isNull()) return o;
        if (o.isNull()) return *this;
        const double x0 = std::min(minX(), o.minX());
        const double y0 = std::min(minY(), o.minY());
        return Rect(x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0);
    }

    // Smallest whole-number rectangle containing this one.
    Rect integral() const
    {
        if (isNull()) return null();
        const double x0 = std::floor(minX());
        const double y0 = std::floor(minY());
        return Rect(x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0);
    }

    // Grows (negative) or shrinks (positive) each side; null when nothing is left.
    Rect insetBy(double dx, double dy) const
    {
        if (isNull()) return null();
        const double w = w_ - 2 * dx;
        const double h = h_ - 2 * dy;
        if (w < 0 || h < 0) return null();
        return Rect(x_ + dx, y_ + dy, w, h);
    }
    Rect offsetBy(double dx, double dy) const
    {
        return isNull() ? null() : Rect(x_ + dx, y_ + dy, w_, h_);
    }

    friend bool operator==(const Rect& a, const Rect& b)
    {
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        return a.x_ == b.x_ && a.y_ == b.y_ && a.w_ == b.w_ && a.h_ == b.h_;
    }

private:
    double x_ = 0;
    double y_ = 0;
    double w_ = 0;
    double h_ = 0;
};

} // namespace glimso
