#pragma once

#include "settings/setting_enums.h"
#include "settings/style_preset.h"

#include <QColor>
#include <QString>
#include <optional>

// The rules of the style settings form that do not need a widget: which rows show, what
// a slider's value text reads, how a slider position maps to a value, and what a colour
// well stores.
namespace glimso::StyleForm {

// The rows that come and go with the values, and whether the Look and Presets group is
// live. Hidden fields keep their stored values.
struct Rows {
    bool strength = false;     // with a spotlight mode other than off
    bool shadowRows = false;   // "Shadow size" and "Shadow opacity", with the drop shadow
    bool colorRow = false;     // with any background but none
    bool secondColor = false;  // "to", with a gradient
    bool presetRows = false;   // with saved presets
    bool lookEnabled = false;  // the Look and Presets group, with "Apply style to captures"
    friend bool operator==(const Rows&, const Rows&) = default;
};
Rows rows(SpotlightMode spotlight, bool styleEnabled, const StylePreset& style, qsizetype savedCount);

// "35 %" for 0.356 with `percent`, "10 pt" for 10.7 without: truncated toward zero.
QString valueText(double value, bool percent);

// A slider over a closed range of doubles as an integer slider of `steps` positions.
struct SliderScale {
    double min;
    double max;
    int steps = 1000;
    // The unrounded value a position stands for.
    double valueAt(int position) const;
    // The nearest position for a value, held to the ends for values outside the range.
    int positionOf(double value) const;
};

// What a colour well stores for a chosen colour: its sRGB components, opaque. Nothing for
// a colour that cannot be expressed in sRGB (an invalid one: the dialog was cancelled).
std::optional<RGBA> storedColor(const QColor& chosen);
QColor shownColor(const RGBA& color);

} // namespace glimso::StyleForm
