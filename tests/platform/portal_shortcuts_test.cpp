#include "core/modifier_bits.h"
#include "platform/wayland/portal_shortcuts.h"

#include <gtest/gtest.h>

using namespace glimso;
namespace M = ModifierBits;

// Stored combinations as the shortcuts portal's preferred triggers: modifiers in the XDG
// order and names, then the key's keysym name.
TEST(PortalShortcuts, TriggersNameTheModifiersAndTheKey)
{
    const struct {
        uint32_t keyCode;
        uint32_t modifiers;
        const char* trigger; // nullptr: no trigger
    } cases[] = {
        {35, M::control | M::option, "CTRL+ALT+p"},                  // the capture default
        {35, M::control | M::option | M::command, "CTRL+ALT+LOGO+p"}, // the recapture default
        {96, M::shift, "SHIFT+F5"},
        {116, M::control, "CTRL+Page_Up"},
        {29, M::command | M::shift, "SHIFT+LOGO+0"},
        {53, M::control, nullptr}, // Escape has no name here: the user picks in the dialog
    };
    for (const auto& c : cases) {
        const std::optional<QString> trigger = PortalShortcuts::trigger(c.keyCode, c.modifiers);
        if (c.trigger)
            EXPECT_EQ(trigger.value_or(QString()), c.trigger) << c.keyCode;
        else
            EXPECT_FALSE(trigger.has_value()) << c.keyCode;
    }
}
