/*
 * Checks that a full reset brings the shortcuts, format and language back to their defaults, keeps
 * the saved style presets and registers both shortcuts again. The test first moves the settings
 * away from the defaults and leaves one shortcut failed in a HotKeyManager over a fake service.
 * After resetAll it reads the outcome from the settings, the manager and the service.
 */
#include "platform/fake/fake_hotkey_service.h"
#include "settings/hotkey_manager.h"
#include "settings/settings_reset.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

using namespace glimso;

TEST(SettingsReset, DefaultsComeBackPresetsStayAndTheShortcutsAreRegisteredAgain)
{
    TempSettings temp;
    const auto s = temp.open();
    FakeHotKeyService service;
    HotKeyManager hotKeys(service);
    const QList<StylePreset> presets{StylePreset::makeNew()};
    s->setStylePresets(presets);
    s->setHotKey({96, 768, "F5"});
    s->setRecaptureHotKey({97, 768, "F6"});
    s->setFormat(ImageFormat::heic);
    s->setLanguage(AppLanguage::turkish);
    hotKeys.registerHotKey(s->hotKey(), HotKeySlot::capture);
    hotKeys.registerHotKey(s->recaptureHotKey(), HotKeySlot::recapture);
    // Another application holds F6: its failure must clear once the default is back.
    service.holdByOtherApplication(97, 768);
    // The slot fails on this second registration, because the first one came before the other
    // application took 97, 768. The check below proves the failure is there, so that its absence
    // after the reset means something.
    hotKeys.registerHotKey(s->recaptureHotKey(), HotKeySlot::recapture);
    ASSERT_TRUE(hotKeys.isFailed(HotKeySlot::recapture));

    int menuUpdates = 0;
    SettingsReset::resetAll(*s, &hotKeys, [&] {
        ++menuUpdates;
        EXPECT_EQ(s->hotKey(), HotKeyCombo::defaultCapture()); // the menu sees the new shortcuts
    });
    EXPECT_EQ(menuUpdates, 1);
    EXPECT_EQ(s->hotKey(), HotKeyCombo::defaultCapture());
    EXPECT_EQ(s->recaptureHotKey(), HotKeyCombo::defaultRecapture());
    EXPECT_EQ(s->format(), ImageFormat::png);
    EXPECT_EQ(s->language(), AppLanguage::system);
    EXPECT_EQ(s->stylePresets(), presets);
    const auto registered = service.registered();
    // Asserted rather than expected, because the at() calls below need an entry for both slots.
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered.at(uint32_t(HotKeySlot::capture)),
              (FakeHotKeyService::Combo{35, HotKeyCombo::defaultCapture().carbonModifiers}));
    EXPECT_EQ(registered.at(uint32_t(HotKeySlot::recapture)),
              (FakeHotKeyService::Combo{35, HotKeyCombo::defaultRecapture().carbonModifiers}));
    EXPECT_FALSE(hotKeys.isFailed(HotKeySlot::recapture));
    EXPECT_TRUE(service.press(35, HotKeyCombo::defaultCapture().carbonModifiers));
}
