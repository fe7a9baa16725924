#pragma once

#include "core/geometry.h"
#include "settings/setting_enums.h"
#include "settings/style_preset.h"

#include <QString>

namespace glimso {

// What one mark draws. The order and the raw values are fixed.
enum class AnnotationKind { arrow, box, text, highlight, blur, badge, magnifier };

// Raw values for rawValue() and enumFromRaw().
template <> struct EnumCases<AnnotationKind> {
    static constexpr std::array<std::pair<AnnotationKind, std::string_view>, 7> all{{
        {AnnotationKind::arrow, "arrow"},
        {AnnotationKind::box, "box"},
        {AnnotationKind::text, "text"},
        {AnnotationKind::highlight, "highlight"},
        {AnnotationKind::blur, "blur"},
        {AnnotationKind::badge, "badge"},
        {AnnotationKind::magnifier, "magnifier"},
    }};
};

// One mark over a capture. Points are image pixels, origin top-left, y downwards.
struct Annotation {
    AnnotationKind kind = AnnotationKind::arrow;
    Point start;
    // The same as `start` for text and badges.
    Point end;
    RGBA color;
    // Base size in pixels: line width of arrows and boxes, font size / 6 of text,
    // circle radius / 4.5 of badges, bubble radius / 20 of magnifiers; unused otherwise.
    double size = 0;
    // The text of a text mark, the decimal number of a badge; empty for the others.
    QString text;

    // The normalised rectangle with `start` and `end` as opposite corners.
    Rect spannedRect() const { return Rect(start.x, start.y, end.x - start.x, end.y - start.y); }

    friend bool operator==(const Annotation&, const Annotation&) = default;
};

// Whether both points and the size are finite numbers; other marks are not drawn.
bool isFinite(const Annotation& annotation);

} // namespace glimso
