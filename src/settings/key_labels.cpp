/*
 * Turns a stored virtual key code into the label shown for it, by a linear search of one of two
 * constant tables: the function keys, or the keys such as Return and the arrows that are shown as
 * a word or symbol. A code missing from the table searched gives nullopt, so the caller has to
 * find another name for that key.
 */
#include "settings/key_labels.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace glimso::KeyLabels {
namespace {

struct Row {
    uint32_t keyCode;
    const char16_t* label;
};

constexpr std::array<Row, 19> functionKeys{{
    {122, u"F1"},  {120, u"F2"},  {99, u"F3"},   {118, u"F4"},  {96, u"F5"},
    {97, u"F6"},   {98, u"F7"},   {100, u"F8"},  {101, u"F9"},  {109, u"F10"},
    {103, u"F11"}, {111, u"F12"}, {105, u"F13"}, {107, u"F14"}, {113, u"F15"},
    {106, u"F16"}, {64, u"F17"},  {79, u"F18"},  {80, u"F19"},
}};

constexpr std::array<Row, 13> specialKeys{{
    {49, u"Space"},
    {36, u"\u21A9"},  // return
    {48, u"\u21E5"},  // tab
    {51, u"\u232B"},  // delete (backspace)
    {117, u"\u2326"}, // forward delete
    {123, u"\u2190"}, // left arrow
    {124, u"\u2192"}, // right arrow
    {126, u"\u2191"}, // up arrow
    {125, u"\u2193"}, // down arrow
    {115, u"\u2196"}, // home
    {119, u"\u2198"}, // end
    {116, u"\u21DE"}, // page up
    {121, u"\u21DF"}, // page down
}};

// The two lookups do not fall back on each other: functionKey(122) gives "F1", but specialKey(122)
// gives nullopt.
template <size_t N>
std::optional<QString> find(const std::array<Row, N>& table, uint32_t keyCode)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [keyCode](const Row& row) { return row.keyCode == keyCode; });
    if (it == table.end())
        return std::nullopt;
    return QString::fromUtf16(it->label);
}

} // namespace

std::optional<QString> functionKey(uint32_t keyCode) { return find(functionKeys, keyCode); }

std::optional<QString> specialKey(uint32_t keyCode) { return find(specialKeys, keyCode); }

} // namespace glimso::KeyLabels
