#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace glimso {

// Which keys of an XKB keymap, as a Wayland compositor sends it (text), bear a keysym:
// the key codes a wl_keyboard reports for them (the keymap's codes less 8). A real
// keyboard's Escape is 1, but a virtual one (wtype, a remote desktop) numbers its keys as
// it likes, and an option like caps:escape gives Escape a second key. Only the first
// level of the first group is read. Pure.
std::vector<uint32_t> keyCodesOf(const QByteArray& keymap, const QString& keysym);

} // namespace glimso
