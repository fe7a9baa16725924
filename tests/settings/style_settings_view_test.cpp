#include "settings/color_well.h"
#include "settings/style_settings_view.h"
#include "settings/value_slider.h"
#include "settings_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimso;

TEST(StyleSettingsView, FollowsTheStoreAndWritesToIt)
{
    TempSettings temp;
    const auto s = temp.open();
    StyleSettingsView view(*s);
    view.show();

    // Off: the look and presets are inert, the rows that depend on values are hidden.
    EXPECT_FALSE(view.lookAndPresets()->isEnabled());
    EXPECT_TRUE(view.strengthSlider()->isHidden());
    EXPECT_FALSE(view.shadowSizeSlider()->isHidden());
    EXPECT_FALSE(view.secondColorWell()->isHidden());
    EXPECT_TRUE(view.applyButtons().isEmpty());

    // Changes made elsewhere show at once; the stored amount comes back unchanged.
    s->setStyleEnabled(true);
    s->setSpotlight(SpotlightMode::blur);
    StylePreset look = s->style();
    look.shadow = false;
    look.shadowOpacity = 0.356;
    look.cornerRadius = 10.7;
    look.background = BackgroundKind::solid;
    s->setStyle(look);
    EXPECT_TRUE(view.lookAndPresets()->isEnabled());
    EXPECT_FALSE(view.strengthSlider()->isHidden());
    EXPECT_EQ(view.strengthSlider()->valueLabel()->text(), "50 %");
    EXPECT_TRUE(view.shadowSizeSlider()->isHidden());
    EXPECT_TRUE(view.shadowOpacitySlider()->isHidden());
    EXPECT_EQ(view.shadowOpacitySlider()->valueLabel()->text(), "35 %");
    EXPECT_EQ(view.cornerRadiusSlider()->valueLabel()->text(), "10 pt");
    EXPECT_FALSE(view.colorRow()->isHidden());
    EXPECT_TRUE(view.secondColorWell()->isHidden());
    look.background = BackgroundKind::none;
    s->setStyle(look);
    EXPECT_TRUE(view.colorRow()->isHidden());

    // A slider writes the value its position stands for, unrounded.
    view.paddingSlider()->slider()->setValue(234);
    EXPECT_DOUBLE_EQ(s->style().padding, 37.44);
    EXPECT_EQ(s->style().id, look.id);

    // Saving clears the name; each row applies or deletes its own preset.
    view.presetNameField()->setText("  Card ");
    QTest::keyClick(view.presetNameField(), Qt::Key_Return);
    EXPECT_TRUE(view.presetNameField()->text().isEmpty());
    QTest::keyClick(view.presetNameField(), Qt::Key_Return);
    ASSERT_EQ(view.applyButtons().size(), 2);
    EXPECT_EQ(s->stylePresets()[0].name, "Card");
    EXPECT_EQ(s->stylePresets()[1].name, "Preset 2");

    s->setStyle(StylePreset::standard());
    view.applyButtons()[0]->click();
    EXPECT_EQ(s->style().name, "Card");
    EXPECT_DOUBLE_EQ(s->style().padding, 37.44);
    view.deleteButtons()[0]->click();
    ASSERT_EQ(view.applyButtons().size(), 1);
    EXPECT_EQ(s->stylePresets()[0].name, "Preset 2");

    // The colour well stores an opaque sRGB colour.
    look = s->style();
    look.background = BackgroundKind::gradient;
    s->setStyle(look);
    view.secondColorWell()->choose(QColor(0, 0, 255, 100));
    EXPECT_EQ(s->style().color2, (RGBA{0, 0, 1, 1}));
}
