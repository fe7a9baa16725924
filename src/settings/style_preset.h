#pragma once

#include "settings/setting_enums.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace glimso {

// One colour, non-premultiplied sRGB, components 0...1.
struct RGBA {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// The look of a styled capture. Lengths are points; the renderer scales them to pixels.
struct StylePreset {
    QUuid id;
    QString name = QStringLiteral("Custom");
    double cornerRadius = 10;
    bool shadow = true;
    double shadowRadius = 20;
    double shadowOpacity = 0.35;
    double padding = 40;
    BackgroundKind background = BackgroundKind::gradient;
    RGBA color1{0.36, 0.55, 0.98, 1.0};
    RGBA color2{0.62, 0.36, 0.94, 1.0};

    // A new preset with the default look and a fresh random id.
    static StylePreset makeNew();
    // The built-in "Default" preset; its id is made once and kept for the process.
    static const StylePreset& standard();

    friend bool operator==(const StylePreset&, const StylePreset&) = default;
};

// The ranges the style settings' sliders offer; a preset set from outside (the command
// line) is refused outside them, and one a hand-edited file holds is read held to them.
namespace StyleRanges {
struct Range {
    double min, max;
    bool contains(double v) const { return v >= min && v <= max; } // false for NaN
    double clamped(double v) const { return v >= min ? (v <= max ? v : max) : min; } // NaN: min
};
inline constexpr Range cornerRadius{0, 40};
inline constexpr Range shadowRadius{2, 60};
inline constexpr Range shadowOpacity{0.05, 1};
inline constexpr Range padding{0, 160};
inline constexpr Range colorComponent{0, 1};

// Whether every number of the preset is within its range.
bool contains(const StylePreset& preset);
// The preset with every number held to its range.
StylePreset clamped(const StylePreset& preset);
// The first number outside its range, as "padding 1e+09 is outside 0 to 160"; empty when
// there is none.
QString firstOutside(const StylePreset& preset);
// "cornerRadius 0 to 40, shadowRadius 2 to 60, ...", for messages.
QString describe();
} // namespace StyleRanges

// JSON form: one object with exactly the ten keys; reading needs every key with the right
// type (extra keys are ignored), else the whole record is unreadable.
namespace StylePresetJson {
QJsonObject toJson(const StylePreset& preset);
std::optional<StylePreset> fromJson(const QJsonObject& object);
// Why fromJson gives nothing for the object, as "its id is not a UUID"; empty when it reads.
QString whyUnreadable(const QJsonObject& object);

QByteArray encode(const StylePreset& preset);
std::optional<StylePreset> decode(const QByteArray& data);
QByteArray encodeList(const QList<StylePreset>& presets);
// The whole list, or nothing when the data or any element is unreadable.
std::optional<QList<StylePreset>> decodeList(const QByteArray& data);

// The readable elements of a stored list and how many were left out; nothing when the
// data is not a JSON array at all. One damaged preset must not cost the user the others.
struct ReadableList {
    QList<StylePreset> presets;
    int unreadable = 0;
};
std::optional<ReadableList> decodeReadable(const QByteArray& data);
}

} // namespace glimso
