/*
 * Converts the last picked region to and from compact JSON and keeps those bytes in the settings
 * under one key. Reading is strict and all or nothing: one malformed part rejects the whole
 * record, so a caller gets either a complete region or nullopt.
 */
#include "settings/last_region.h"

#include "settings/app_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace glimso {

namespace {

// Origin and size become two nested pairs: a 300 by 200 rectangle at (10, 20) is written as
// [[10,20],[300,200]].
QJsonArray rectToJson(const Rect& r)
{
    return {QJsonArray{r.x(), r.y()}, QJsonArray{r.width(), r.height()}};
}

std::optional<Rect> rectFromJson(const QJsonValue& value)
{
    if (!value.isArray()) return std::nullopt;
    const QJsonArray outer = value.toArray();
    if (outer.size() != 2 || !outer[0].isArray() || !outer[1].isArray()) return std::nullopt;
    const QJsonArray origin = outer[0].toArray(), size = outer[1].toArray();
    if (origin.size() != 2 || size.size() != 2) return std::nullopt;
    for (const QJsonValue& v : {origin[0], origin[1], size[0], size[1]})
        if (!v.isDouble()) return std::nullopt;
    return Rect(origin[0].toDouble(), origin[1].toDouble(), size[0].toDouble(), size[1].toDouble());
}

} // namespace

QByteArray LastRegion::toJson() const
{
    QJsonObject o{{"rect", rectToJson(rect)}};
    // Every uint32_t fits in qint64, so no window number changes sign on the way out.
    if (windowID) o.insert("windowID", qint64(*windowID));
    if (windowRect) o.insert("windowRect", rectToJson(*windowRect));
    if (app) o.insert("app", *app);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<LastRegion> LastRegion::fromJson(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();

    LastRegion region;
    const auto rect = rectFromJson(o.value("rect"));
    if (!rect) return std::nullopt;
    region.rect = *rect;

    // A present key of the wrong type makes the record unreadable; null means absent.
    auto present = [&](const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return !v.isUndefined() && !v.isNull();
    };
    if (present("windowID")) {
        const QJsonValue v = o.value("windowID");
        const double n = v.toDouble(-1);
        // The range and whole-number tests come before the cast, which is undefined for a double
        // outside uint32_t. So 12.5, -3 and 4294967296 all reject the record.
        if (!v.isDouble() || n < 0 || n > std::numeric_limits<uint32_t>::max() || n != std::floor(n))
            return std::nullopt;
        region.windowID = uint32_t(n);
    }
    if (present("windowRect")) {
        const auto windowRect = rectFromJson(o.value("windowRect"));
        if (!windowRect) return std::nullopt;
        region.windowRect = *windowRect;
    }
    if (present("app")) {
        if (!o.value("app").isString()) return std::nullopt;
        region.app = o.value("app").toString();
    }
    return region;
}

std::optional<LastRegion> LastRegion::load(const AppSettings& settings)
{
    // Nothing stored and an unreadable record look the same to the caller: both give nullopt.
    const auto data = settings.load(SettingsKeys::lastRegion);
    return data ? fromJson(*data) : std::nullopt;
}

void LastRegion::store(AppSettings& settings) const
{
    settings.store(SettingsKeys::lastRegion, toJson());
}

} // namespace glimso
