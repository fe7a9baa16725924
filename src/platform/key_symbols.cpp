#include "platform/key_symbols.h"

#include <X11/keysym.h>

#include <QString>

#include <algorithm>
#include <array>

namespace glimso {
namespace {

struct Row {
    uint32_t keyCode;
    uint32_t keySym;
    const char* name; // the keysym's name, as desktops write shortcuts ("p", "F5", "Page_Up")
};

// A row from the keysym's own name: XK_Page_Up is named "Page_Up".
#define KEY(code, sym) Row{code, XK_##sym, #sym}

// Letters and digits use the unshifted (lower-case) keysym, which is what the keyboard
// map lists first for their keys.
constexpr auto table = std::to_array<Row>({
    // letters
    KEY(0, a), KEY(11, b), KEY(8, c), KEY(2, d), KEY(14, e), KEY(3, f), KEY(5, g),
    KEY(4, h), KEY(34, i), KEY(38, j), KEY(40, k), KEY(37, l), KEY(46, m), KEY(45, n),
    KEY(31, o), KEY(35, p), KEY(12, q), KEY(15, r), KEY(1, s), KEY(17, t), KEY(32, u),
    KEY(9, v), KEY(13, w), KEY(7, x), KEY(16, y), KEY(6, z),
    // digits of the main block
    KEY(29, 0), KEY(18, 1), KEY(19, 2), KEY(20, 3), KEY(21, 4), KEY(23, 5), KEY(22, 6),
    KEY(26, 7), KEY(28, 8), KEY(25, 9),
    // punctuation
    KEY(27, minus), KEY(24, equal), KEY(33, bracketleft), KEY(30, bracketright),
    KEY(42, backslash), KEY(41, semicolon), KEY(39, apostrophe), KEY(50, grave),
    KEY(43, comma), KEY(47, period), KEY(44, slash), KEY(10, section),
    // function keys
    KEY(122, F1), KEY(120, F2), KEY(99, F3), KEY(118, F4), KEY(96, F5), KEY(97, F6),
    KEY(98, F7), KEY(100, F8), KEY(101, F9), KEY(109, F10), KEY(103, F11), KEY(111, F12),
    KEY(105, F13), KEY(107, F14), KEY(113, F15), KEY(106, F16), KEY(64, F17), KEY(79, F18),
    KEY(80, F19),
    // editing and movement
    KEY(49, space), KEY(36, Return), KEY(48, Tab), KEY(51, BackSpace), KEY(117, Delete),
    KEY(114, Insert), // the Help key sits where PC keyboards have Insert
    KEY(123, Left), KEY(124, Right), KEY(126, Up), KEY(125, Down),
    KEY(115, Home), KEY(119, End), KEY(116, Page_Up), KEY(121, Page_Down),
    // keypad
    KEY(82, KP_0), KEY(83, KP_1), KEY(84, KP_2), KEY(85, KP_3), KEY(86, KP_4),
    KEY(87, KP_5), KEY(88, KP_6), KEY(89, KP_7), KEY(91, KP_8), KEY(92, KP_9),
    KEY(65, KP_Decimal), KEY(67, KP_Multiply), KEY(69, KP_Add), KEY(75, KP_Divide),
    KEY(78, KP_Subtract), KEY(76, KP_Enter), KEY(81, KP_Equal),
});

const Row* rowFor(uint32_t keyCode)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [keyCode](const Row& row) { return row.keyCode == keyCode; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

std::optional<uint32_t> keySymForKeyCode(uint32_t keyCode)
{
    const Row* row = rowFor(keyCode);
    if (!row) return std::nullopt;
    return row->keySym;
}

std::optional<QString> keySymNameForKeyCode(uint32_t keyCode)
{
    const Row* row = rowFor(keyCode);
    if (!row) return std::nullopt;
    return QString::fromLatin1(row->name);
}

} // namespace glimso
