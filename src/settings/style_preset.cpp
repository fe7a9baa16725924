/*
 * Makes style presets, checks and holds their numbers to the slider ranges, and turns them into
 * JSON and back. toJson and fromJson convert one record; the functions working on bytes wrap them
 * with parsing and, for lists, with the array around the records. Reading checks that the keys are
 * there with the right types, but not the ranges: a stored padding of 500 decodes as 500 and
 * becomes 160 only through StyleRanges::clamped. Apart from the one standard preset, nothing is
 * kept between calls.
 */
#include "settings/style_preset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <utility>

namespace glimso {

// The look comes from the member initializers of the struct, so only the id has to be set here.
StylePreset StylePreset::makeNew()
{
    StylePreset p;
    p.id = QUuid::createUuid();
    return p;
}

// The static is initialized on the first call, and once even when several threads call. Its id is
// random, so an id stored by an earlier run does not match it.
const StylePreset& StylePreset::standard()
{
    static const StylePreset preset = [] {
        StylePreset p = makeNew();
        p.name = QStringLiteral("Default");
        return p;
    }();
    return preset;
}

namespace StyleRanges {

// Both colours count even when the background is none or solid, and the shadow numbers even with
// the shadow off.
bool contains(const StylePreset& p)
{
    const auto colorContains = [](const RGBA& c) {
        return colorComponent.contains(c.r) && colorComponent.contains(c.g)
            && colorComponent.contains(c.b) && colorComponent.contains(c.a);
    };
    return cornerRadius.contains(p.cornerRadius) && shadowRadius.contains(p.shadowRadius)
        && shadowOpacity.contains(p.shadowOpacity) && padding.contains(p.padding)
        && colorContains(p.color1) && colorContains(p.color2);
}

// The id, name, shadow switch and background pass through unchanged. A corner radius of 50 becomes
// 40 and a shadow radius of 0 becomes 2.
StylePreset clamped(const StylePreset& preset)
{
    StylePreset p = preset;
    p.cornerRadius = cornerRadius.clamped(p.cornerRadius);
    p.shadowRadius = shadowRadius.clamped(p.shadowRadius);
    p.shadowOpacity = shadowOpacity.clamped(p.shadowOpacity);
    p.padding = padding.clamped(p.padding);
    // The pointers lead into the local copy, so writing through them leaves the caller's preset as
    // it was.
    for (RGBA* c : {&p.color1, &p.color2})
        for (double* v : {&c->r, &c->g, &c->b, &c->a}) *v = colorComponent.clamped(*v);
    return p;
}

// Tests the same fields as contains, so the text is empty exactly when contains is true; a number
// added to one has to be added to the other.
QString firstOutside(const StylePreset& p)
{
    const auto outside = [](const char* name, double v, Range r) {
        return r.contains(v) ? QString()
                             : QStringLiteral("%1 %2 is outside %3 to %4").arg(QLatin1String(name)).arg(v).arg(r.min).arg(r.max);
    };
    // When several numbers are outside, the order of this list decides which one is reported;
    // colours come last.
    for (const QString& why : {outside("cornerRadius", p.cornerRadius, cornerRadius),
                               outside("shadowRadius", p.shadowRadius, shadowRadius),
                               outside("shadowOpacity", p.shadowOpacity, shadowOpacity),
                               outside("padding", p.padding, padding)})
        if (!why.isEmpty()) return why;
    // The bounds in this message are fixed text, so they have to follow any change to
    // colorComponent.
    for (const auto& [name, c] : {std::pair{"color1", p.color1}, std::pair{"color2", p.color2}})
        for (const double v : {c.r, c.g, c.b, c.a})
            if (!colorComponent.contains(v))
                return QStringLiteral("a component of %1 (%2) is outside 0 to 1").arg(QLatin1String(name)).arg(v);
    return {};
}

QString describe()
{
    const auto range = [](const char* name, Range r) {
        return QStringLiteral("%1 %2 to %3").arg(QLatin1String(name)).arg(r.min).arg(r.max);
    };
    return QStringList{range("cornerRadius", cornerRadius), range("shadowRadius", shadowRadius),
                       range("shadowOpacity", shadowOpacity), range("padding", padding),
                       range("color components", colorComponent)}
        .join(QStringLiteral(", "));
}

} // namespace StyleRanges

namespace {

QJsonObject colorToJson(const RGBA& c)
{
    return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}

std::optional<double> number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble()) return std::nullopt;
    return v.toDouble();
}

// All four components are required; a missing alpha is not filled in with 1. Components outside 0
// to 1 pass.
std::optional<RGBA> colorFromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    auto r = number(o, "r"), g = number(o, "g"), b = number(o, "b"), a = number(o, "a");
    if (!r || !g || !b || !a) return std::nullopt;
    return RGBA{*r, *g, *b, *a};
}

} // namespace

namespace StylePresetJson {

QJsonObject toJson(const StylePreset& p)
{
    // The id is written without braces because fromJson accepts only the 36-character form.
    return {
        {"id", p.id.toString(QUuid::WithoutBraces).toUpper()},
        {"name", p.name},
        {"cornerRadius", p.cornerRadius},
        {"shadow", p.shadow},
        {"shadowRadius", p.shadowRadius},
        {"shadowOpacity", p.shadowOpacity},
        {"padding", p.padding},
        {"background", rawValue(p.background)},
        {"color1", colorToJson(p.color1)},
        {"color2", colorToJson(p.color2)},
    };
}

std::optional<StylePreset> fromJson(const QJsonObject& o)
{
    // A missing key gives an undefined value, which fails these type tests just as a wrong type
    // does.
    const QJsonValue id = o.value("id"), name = o.value("name"), shadow = o.value("shadow"),
                     background = o.value("background");
    if (!id.isString() || !name.isString() || !shadow.isBool() || !background.isString())
        return std::nullopt;
    // The UUID must be the 36-character hyphenated form; QUuid alone also takes braces.
    const QString idText = id.toString();
    // Text that cannot be parsed gives a null UUID, so the nil UUID, which is null too, is refused
    // along with it.
    const QUuid uuid = QUuid::fromString(idText);
    if (idText.size() != 36 || uuid.isNull()) return std::nullopt;
    auto corner = number(o, "cornerRadius"), radius = number(o, "shadowRadius"),
         opacity = number(o, "shadowOpacity"), padding = number(o, "padding");
    auto kind = enumFromRaw<BackgroundKind>(background.toString());
    auto c1 = colorFromJson(o.value("color1")), c2 = colorFromJson(o.value("color2"));
    // Everything is checked before the first dereference below. One bad field drops the whole
    // record instead of leaving the struct's default in its place.
    if (!corner || !radius || !opacity || !padding || !kind || !c1 || !c2) return std::nullopt;

    StylePreset p;
    p.id = uuid;
    p.name = name.toString();
    p.cornerRadius = *corner;
    p.shadow = shadow.toBool();
    p.shadowRadius = *radius;
    p.shadowOpacity = *opacity;
    p.padding = *padding;
    p.background = *kind;
    p.color1 = *c1;
    p.color2 = *c2;
    return p;
}

// fromJson decides whether there is a reason at all; the checks after it only find the words, and
// the first that fails is reported. They repeat its tests, so a new requirement there needs its
// own check here, or only the general text at the end comes out.
QString whyUnreadable(const QJsonObject& o)
{
    if (fromJson(o)) return {};
    const QJsonValue id = o.value("id");
    if (!id.isString()) return QStringLiteral("its id is missing or not a text");
    if (id.toString().size() != 36 || QUuid::fromString(id.toString()).isNull())
        return QStringLiteral("its id is not a UUID (36 characters: hexadecimal digits and hyphens, 8-4-4-4-12)");
    for (const char* key : {"name", "background"})
        if (!o.value(QLatin1String(key)).isString())
            return QStringLiteral("its %1 is missing or not a text").arg(QLatin1String(key));
    if (!o.value("shadow").isBool()) return QStringLiteral("its shadow is missing or not true or false");
    for (const char* key : {"cornerRadius", "shadowRadius", "shadowOpacity", "padding"})
        if (!number(o, key)) return QStringLiteral("its %1 is missing or not a number").arg(QLatin1String(key));
    // The background is known to be a text by now, so a failure here means an unknown name rather
    // than a wrong type.
    if (!enumFromRaw<BackgroundKind>(o.value("background").toString()))
        return QStringLiteral("its background is none of none, solid and gradient");
    for (const char* key : {"color1", "color2"})
        if (!colorFromJson(o.value(QLatin1String(key))))
            return QStringLiteral("its %1 is not an object of the four numbers r, g, b and a").arg(QLatin1String(key));
    return QStringLiteral("it does not read as a style preset");
}

QByteArray encode(const StylePreset& preset)
{
    return QJsonDocument(toJson(preset)).toJson(QJsonDocument::Compact);
}

// An array gives nothing here, even one that holds a single preset.
std::optional<StylePreset> decode(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return fromJson(doc.object());
}

// Keeps the order of the presets. An empty list becomes [], which decodeList reads back as an
// empty list, not as nothing.
QByteArray encodeList(const QList<StylePreset>& presets)
{
    QJsonArray array;
    for (const StylePreset& p : presets) array.append(toJson(p));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<StylePreset>> decodeList(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    QList<StylePreset> out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject()) return std::nullopt;
        auto p = fromJson(v.toObject());
        // The presets read so far are dropped with the bad one, so a caller never takes a
        // shortened list for the whole.
        if (!p) return std::nullopt;
        out.append(*p);
    }
    return out;
}

std::optional<ReadableList> decodeReadable(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    ReadableList out;
    for (const QJsonValue& v : doc.array()) {
        // An element that is not an object counts as unreadable too. For an array of a good
        // preset, the number 5 and another good preset, the result is two presets in their order
        // and a count of 1, where decodeList gives nothing.
        const auto p = v.isObject() ? fromJson(v.toObject()) : std::nullopt;
        if (p)
            out.presets.append(*p);
        else
            ++out.unreadable;
    }
    return out;
}

} // namespace StylePresetJson
} // namespace glimso
