/*
 * Computes what the style form shows and stores, as plain functions without shared state. rows()
 * turns the settings into visibility flags, valueText() turns a number into its caption, and
 * SliderScale converts between doubles and integer slider positions. The two colour functions
 * convert between QColor and RGBA and hold the components to 0...1.
 */
#include "settings/style_form.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace glimso::StyleForm {

Rows rows(SpotlightMode spotlight, bool styleEnabled, const StylePreset& style, qsizetype savedCount)
{
    Rows r;
    r.strength = spotlight != SpotlightMode::off;
    r.shadowRows = style.shadow;
    r.colorRow = style.background != BackgroundKind::none;
    r.secondColor = style.background == BackgroundKind::gradient;
    r.presetRows = savedCount > 0;
    r.lookEnabled = styleEnabled;
    return r;
}

QString valueText(double value, bool percent)
{
    const double shown = percent ? value * 100 : value;
    // A hair toward the value's sign first, so that 0.29 (28.999… once multiplied) reads
    // 29 %; adding 0.0 turns -0 into 0.
    const double whole = std::isfinite(shown) ? std::trunc(shown + std::copysign(1e-9, shown)) + 0.0 : 0.0;
    const QString number = QString::number(whole, 'f', 0);
    return percent ? QCoreApplication::translate("glimso::StyleSettingsView", "%1 %").arg(number)
                   : QCoreApplication::translate("glimso::StyleSettingsView", "%1 pt").arg(number);
}

double SliderScale::valueAt(int position) const
{
    const int p = std::clamp(position, 0, steps);
    if (p == steps) return max; // exact at the end, whatever the rounding on the way
    // With min 0.1, max 1 and 1000 steps, position 500 gives 0.1 + 0.9 * 500 / 1000 = 0.55, and
    // positionOf(0.55) leads back to 500.
    return min + (max - min) * p / steps;
}

int SliderScale::positionOf(double value) const
{
    // An empty range would divide by zero and NaN has no position; both give 0. Written as !(max >
    // min), the test also catches a NaN bound.
    if (!(max > min) || std::isnan(value)) return 0;
    const double p = std::round((value - min) / (max - min) * steps);
    // Clamped while still a double, because converting an infinite or far too large value to int
    // is undefined.
    return int(std::clamp(p, 0.0, double(steps)));
}

std::optional<RGBA> storedColor(const QColor& chosen)
{
    if (!chosen.isValid()) return std::nullopt;
    // Qt's Rgb colour model is sRGB; ExtendedRgb components outside 0...1 are held to it.
    const QColor srgb = chosen.toRgb();
    if (!srgb.isValid()) return std::nullopt;
    const auto unit = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    return RGBA{unit(srgb.redF()), unit(srgb.greenF()), unit(srgb.blueF()), 1.0};
}

QColor shownColor(const RGBA& c)
{
    // std::clamp would let NaN through, so it is replaced first; infinities become 0 as well, not
    // 1.
    const auto unit = [](double v) { return float(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
    return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

} // namespace glimso::StyleForm
