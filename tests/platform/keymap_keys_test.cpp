// Escape's key codes in the keymaps compositors and virtual keyboards send.
#include "platform/wayland/keymap_keys.h"

#include <gtest/gtest.h>

using namespace glimso;

// Feeds keyCodesOf two keymap texts of different style, one with aligned columns and named fields,
// one terse with its own key names, and compares the codes found for a symbol. The function has to
// join two sections: the symbols section tells which key names carry the symbol, the keycodes
// section gives those names their numbers.
TEST(KeymapKeys, FindsTheKeysOfASymbol)
{
    // As xkbcommon writes a compiled keymap (sway, KWin, mutter), abridged.
    const QByteArray compiled = R"km(xkb_keymap {
xkb_keycodes "evdev+aliases(qwerty)" {
	minimum = 8;
	maximum = 255;
	<ESC>                = 9;
	<AE01>               = 10;
	<CAPS>               = 66;
	<LSGT>               = 94;
	indicator 1 = "Caps Lock";
	alias <AC12>         = <BKSL>;
};
xkb_types "complete" {
	type "ONE_LEVEL" { modifiers= none; level_name[Level1]= "Any"; };
};
xkb_symbols "pc+us+inet(evdev)+capslock(escape)" {
	name[group1]="English (US)";
	key <ESC>                {	[          Escape ] };
	key <AE01>               {	[               1,          exclam ] };
	key <CAPS>               {	type= "ONE_LEVEL", symbols[Group1]= [ Escape ] };
	key <LSGT>               {	type= "FOUR_LEVEL", symbols[Group1]= [ less, greater, bar, brokenbar ] };
	modifier_map Lock { <CAPS> };
};
};)km";
    // As wtype makes one: a key a symbol, numbered from 9.
    const QByteArray virtualKeyboard = R"km(xkb_keymap {
xkb_keycodes "(unnamed)" {
minimum = 8;
maximum = 11;
<K1> = 9;
<K2> = 10;
<K3> = 11;
};
xkb_types "(unnamed)" { include "complete" };
xkb_compatibility "(unnamed)" { include "complete" };
xkb_symbols "(unnamed)" {
key <K1> {[Down]};
key <K2> {[Escape]};
key <K3> {[Return]};
};
};)km";
    // The expected codes are the keymap's numbers less 8: <ESC> = 9 gives 1, <CAPS> = 66 gives 58,
    // <LSGT> = 94 gives 86 and <K2> = 10 gives 2. A symbol may sit on several keys, hence a list.
    struct Case {
        const char* name;
        QByteArray keymap;
        QString keysym;
        std::vector<uint32_t> codes;
    };
    for (const Case& c : std::vector<Case>{
             {"Escape, and Caps Lock made Escape", compiled, "Escape", {1, 58}},
             {"a symbol of the second level is not the key's", compiled, "exclam", {}},
             {"the first level of named fields", compiled, "less", {86}},
             {"a virtual keyboard's own numbering", virtualKeyboard, "Escape", {2}},
             {"no keymap", QByteArray(), "Escape", {}},
         }) {
        // Names the case in a failure message, since the loop runs them through one and the same
        // assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyCodesOf(c.keymap, c.keysym), c.codes);
    }
}
