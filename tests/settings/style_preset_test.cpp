/*
 * Checks the default style presets, their equality and their JSON form. The decoding tests start
 * from the JSON of the standard preset, change one thing and look at what decode or decodeList
 * returns. Reading is strict: unknown keys are ignored, but one bad field rejects the record, and
 * one bad record rejects the list.
 */
#include "settings/style_preset.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace glimso;

namespace {
QJsonObject standardJson() { return StylePresetJson::toJson(StylePreset::standard()); }
QByteArray text(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}

TEST(StylePreset, NewAndStandardPresetsCarryTheDefaultLook)
{
    const StylePreset a = StylePreset::makeNew();
    EXPECT_EQ(a.name, "Custom");
    EXPECT_EQ(a.cornerRadius, 10);
    EXPECT_TRUE(a.shadow);
    EXPECT_EQ(a.shadowRadius, 20);
    EXPECT_EQ(a.shadowOpacity, 0.35);
    EXPECT_EQ(a.padding, 40);
    EXPECT_EQ(a.background, BackgroundKind::gradient);
    EXPECT_EQ(a.color1, (RGBA{0.36, 0.55, 0.98, 1.0}));
    EXPECT_EQ(a.color2, (RGBA{0.62, 0.36, 0.94, 1.0}));
    // New presets get a fresh id on each call, while the standard preset keeps the same one, as
    // the last check shows.
    EXPECT_NE(a.id, StylePreset::makeNew().id);
    EXPECT_EQ(StylePreset::standard().name, "Default");
    EXPECT_EQ(StylePreset::standard().id, StylePreset::standard().id);
}

TEST(StylePreset, EqualityIncludesIdAndName)
{
    const StylePreset base = StylePreset::standard();
    StylePreset renamed = base;
    renamed.name = "Other";
    StylePreset copied = base;
    // Only the id differs now, and that alone must make the presets unequal.
    copied.id = QUuid::createUuid();
    EXPECT_EQ(base, StylePreset(base));
    EXPECT_NE(base, renamed);
    EXPECT_NE(base, copied);
}

TEST(StylePreset, JsonHasExactlyTheTenKeysAndUpperCaseId)
{
    const QJsonObject o = standardJson();
    QStringList keys = o.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"background", "color1", "color2", "cornerRadius", "id", "name",
                                 "padding", "shadow", "shadowOpacity", "shadowRadius"}));
    const QString id = o.value("id").toString();
    // 36 characters are 32 hex digits and 4 hyphens, so the id is written without braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(o.value("background").toString(), "gradient");
    EXPECT_EQ(o.value("color1").toObject().keys(), (QStringList{"a", "b", "g", "r"}));
    EXPECT_FALSE(StylePresetJson::encode(StylePreset::standard()).contains('\n'));
}

TEST(StylePreset, JsonRoundTripsAndIgnoresUnknownKeys)
{
    StylePreset p = StylePreset::makeNew();
    // Values that differ from the defaults, so a decoder that fell back to them would not pass.
    p.background = BackgroundKind::none;
    p.color2 = {0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(StylePresetJson::decode(StylePresetJson::encode(p)), p);
    QJsonObject extra = standardJson();
    extra.insert("future", 1);
    EXPECT_EQ(StylePresetJson::decode(text(extra)), StylePreset::standard());
    // Lower-case ids from other writers are read too.
    QJsonObject lower = standardJson();
    lower.insert("id", lower.value("id").toString().toLower());
    EXPECT_EQ(StylePresetJson::decode(text(lower)), StylePreset::standard());
}

TEST(StylePreset, AnyMissingOrMistypedFieldMakesTheWholeRecordUnreadable)
{
    // Each row spoils one field of a valid record. Undefined stands for a missing key; the others
    // are present with a wrong type or value, such as the number 1 for a boolean, the text "10"
    // for a number, an id in braces or a colour without its "a".
    const struct { const char* key; QJsonValue value; } cases[] = {
        {"shadowOpacity", QJsonValue::Undefined}, {"background", "pattern"},
        {"shadow", 1},                            {"cornerRadius", "10"},
        {"id", "not-a-uuid"},                     {"id", "{00000000-0000-0000-0000-000000000001}"},
        {"name", QJsonValue::Null},               {"color1", QJsonObject{{"r", 1}, {"g", 1}, {"b", 1}}},
        {"color2", "red"},
    };
    for (const auto& c : cases) {
        QJsonObject o = standardJson();
        if (c.value.isUndefined())
            o.remove(c.key);
        else
            o.insert(c.key, c.value);
        EXPECT_FALSE(StylePresetJson::decode(text(o))) << c.key;
    }
    EXPECT_FALSE(StylePresetJson::decode("garbage"));
}

TEST(StylePreset, AListIsReadWholeOrNotAtAll)
{
    const QList<StylePreset> list{StylePreset::makeNew(), StylePreset::standard()};
    EXPECT_EQ(StylePresetJson::decodeList(StylePresetJson::encodeList(list)), list);
    // An empty list is a valid result and differs from the empty optional returned for unreadable
    // text.
    EXPECT_EQ(StylePresetJson::decodeList("[]"), QList<StylePreset>{});
    QJsonObject broken = standardJson();
    broken.remove("padding");
    // The first record is valid, yet it must not be returned alone when the second cannot be read.
    const QByteArray mixed = "[" + text(standardJson()) + "," + text(broken) + "]";
    EXPECT_FALSE(StylePresetJson::decodeList(mixed));
    // Valid JSON, but an object where a list is needed.
    EXPECT_FALSE(StylePresetJson::decodeList("{}"));
}
