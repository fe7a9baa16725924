/*
 * Covers saving, applying, deleting and resetting style presets, and the logic that turns a style
 * into rows, texts, slider positions and colours. A preset is told apart by its id and not by its
 * name, and the current style keeps its own id while looks are copied into and out of it. The
 * preset actions write to settings backed by a temporary store, while the form functions work on
 * plain values.
 */
#include "settings/preset_actions.h"
#include "settings/style_form.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

using namespace glimso;

namespace {

// Two calls with the same name give two distinct presets, because makeNew supplies the id; the
// tests on identity depend on that.
StylePreset named(const char* name, double padding)
{
    StylePreset p = StylePreset::makeNew();
    p.name = name;
    p.padding = padding;
    return p;
}

} // namespace

TEST(PresetActions, SaveNamesTheCopyAndAppendsIt)
{
    // With two presets in the list the automatic name is count plus one, "Preset 3", and one of
    // the two already has that name.
    const QList<StylePreset> two{named("A", 1), named("Preset 3", 2)};
    const StylePreset current = named("Mine", 37.42);
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"", "Preset 3"}, // even though a preset of that name exists already
        {" \t ", "Preset 3"},
        {"  Blue card\t", "Blue card"},
        {"\u00a0Wide\u2003", "Wide"}, // other spaces count as spaces
        {"A", "A"},                   // names need not be unique
    };
    for (const auto& c : cases) {
        const QList<StylePreset> list = PresetActions::savedCurrent(current, QString::fromUtf8(c.typed), two);
        ASSERT_EQ(list.size(), 3);
        // The saved copy goes to the end, and the presets before it keep their order and content.
        EXPECT_EQ(list.mid(0, 2), two);
        EXPECT_EQ(list[2].name, QString::fromUtf8(c.expected)) << c.typed;
        // The copy gets an id of its own; sharing one with the current style would make the two
        // indistinguishable. The padding of 37.42 is taken over unrounded.
        EXPECT_NE(list[2].id, current.id);
        EXPECT_EQ(list[2].padding, 37.42);
    }
    EXPECT_EQ(PresetActions::nameForNewPreset("", 0), "Preset 1");
}

TEST(PresetActions, ApplyDeleteAndResetKeepTheRightIdentity)
{
    TempSettings temp;
    const auto s = temp.open();
    StylePreset saved = named("Dark", 12);
    saved.background = BackgroundKind::solid;
    saved.shadow = false;
    const StylePreset twin = named("Dark", 99); // same name, other preset
    s->setStylePresets({saved, twin});
    // Read before anything is applied, as the reference for the checks that applying and resetting
    // leave it alone.
    const QUuid currentId = s->style().id;

    PresetActions::apply(*s, saved);
    EXPECT_EQ(s->style().id, currentId);
    EXPECT_EQ(s->style().name, "Dark");
    EXPECT_EQ(s->style().padding, 12);
    EXPECT_EQ(s->style().background, BackgroundKind::solid);
    EXPECT_FALSE(s->style().shadow);
    EXPECT_EQ(s->stylePresets(), (QList<StylePreset>{saved, twin}));

    // Deletes by id. Matching by name would take the twin along, since both are called "Dark".
    PresetActions::remove(*s, saved.id);
    EXPECT_EQ(s->stylePresets(), QList<StylePreset>{twin});

    // Switched on first so that the check after the reset can show that resetting the look does
    // not touch this switch.
    s->setStyleEnabled(true);
    PresetActions::resetToDefaultLook(*s);
    StylePreset expected = StylePreset::standard();
    // Comparing presets includes the id, so the standard look needs the current id before the two
    // can be equal.
    expected.id = currentId;
    EXPECT_EQ(s->style(), expected);
    EXPECT_EQ(s->style().name, "Default");
    EXPECT_TRUE(s->styleEnabled());
    EXPECT_EQ(s->stylePresets(), QList<StylePreset>{twin});

    PresetActions::saveCurrent(*s, "  Again ");
    ASSERT_EQ(s->stylePresets().size(), 2);
    EXPECT_EQ(s->stylePresets()[1].name, "Again");
    // Persisted at once.
    EXPECT_EQ(temp.open()->stylePresets(), s->stylePresets());
}

TEST(StyleForm, RowsFollowTheValues)
{
    StylePreset look = StylePreset::standard();
    using R = StyleForm::Rows;
    const struct {
        SpotlightMode spotlight;
        bool enabled;
        bool shadow;
        BackgroundKind background;
        qsizetype saved;
        // The second flag follows the shadow, the third is off only without a background, and the
        // fourth is on only for a gradient. The first, fifth and sixth are off in the row with
        // spotlight off, style disabled and nothing saved, and on in the other two.
        R rows;
    } cases[] = {
        {SpotlightMode::off, false, true, BackgroundKind::gradient, 0, {false, true, true, true, false, false}},
        {SpotlightMode::dim, true, false, BackgroundKind::solid, 2, {true, false, true, false, true, true}},
        {SpotlightMode::blur, true, true, BackgroundKind::none, 1, {true, true, false, false, true, true}},
    };
    for (const auto& c : cases) {
        look.shadow = c.shadow;
        look.background = c.background;
        EXPECT_EQ(StyleForm::rows(c.spotlight, c.enabled, look, c.saved), c.rows);
    }
}

TEST(StyleForm, ValueTextsAreTruncated)
{
    // Cut off towards zero, not rounded: 35.6 gives 35 and -2.5 gives -2. In floating point 0.29 *
    // 100 comes out just below 29, so a bare cast would show 28 %. And -0.4 must read 0, without a
    // minus sign.
    const struct {
        double value;
        bool percent;
        const char* text;
    } cases[] = {
        {0.356, true, "35 %"}, {10.7, false, "10 pt"}, {0.29, true, "29 %"}, {1.0, true, "100 %"},
        {0.05, true, "5 %"},   {37.42, false, "37 pt"}, {-0.4, false, "0 pt"}, {-2.5, false, "-2 pt"},
    };
    for (const auto& c : cases) EXPECT_EQ(StyleForm::valueText(c.value, c.percent), c.text) << c.value;
}

TEST(StyleForm, SliderPositionsAndColours)
{
    // The slider has positions 0 to 1000, so one step here is 0.16 and position 234 stands for
    // 37.44.
    const StyleForm::SliderScale padding{0, 160};
    EXPECT_EQ(padding.valueAt(0), 0);
    EXPECT_EQ(padding.valueAt(1000), 160);
    EXPECT_DOUBLE_EQ(padding.valueAt(234), 37.44); // unrounded
    // 37.42 / 0.16 is 233.875, which rounds to 234. Going back gives 37.44, so a value changes
    // slightly if it is read from the slider without the user having moved it.
    EXPECT_EQ(padding.positionOf(37.42), 234);
    EXPECT_EQ(padding.positionOf(500), 1000); // held to the ends
    EXPECT_EQ(padding.positionOf(-3), 0);
    const StyleForm::SliderScale opacity{0.05, 1};
    // Compared exactly: the top position has to give the upper bound itself, without a rounding
    // error from 0.05 + 0.95.
    EXPECT_EQ(opacity.valueAt(1000), 1.0);
    EXPECT_DOUBLE_EQ(opacity.valueAt(0), 0.05);

    // A half-transparent pick is stored opaque; a cancelled dialog stores nothing.
    const auto stored = StyleForm::storedColor(QColor(255, 0, 0, 128));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (RGBA{1, 0, 0, 1}));
    EXPECT_FALSE(StyleForm::storedColor(QColor()));
    // A colour given as hue, saturation and value has to be converted before its channels are
    // read; no saturation at full value is white.
    const auto fromHsv = StyleForm::storedColor(QColor::fromHsvF(0, 0, 1));
    ASSERT_TRUE(fromHsv);
    EXPECT_EQ(*fromHsv, (RGBA{1, 1, 1, 1}));
}
