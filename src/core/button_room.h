#pragma once

#include <algorithm>

namespace glimso::ButtonRoom {

// Room on either side of a push button's text, in points. Some styles (Fusion) give a
// button only a few points beyond its text, so a long label ("Ctrl+Alt+Super+P", a
// Turkish one) touches the border.
inline constexpr int kTextInset = 12;

// The width for a button showing text `textWidth` wide that the style would make
// `styleWidth` wide: the style's own width when it leaves the room, else the text's plus
// the room.
inline int width(int textWidth, int styleWidth) { return std::max(styleWidth, textWidth + 2 * kTextInset); }

} // namespace glimso::ButtonRoom
