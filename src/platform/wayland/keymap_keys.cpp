/*
 * Looks keys up in an XKB keymap by matching its text with regular expressions. keyCodesOf first
 * takes from the symbols section the names of keys whose first symbol is the one asked for, then
 * adds the names that aliases among them stand for, and last turns names into numbers with the
 * keycodes section. A set gathers the codes, so they come back sorted and without repeats; a
 * missing section gives an empty result.
 */
#include "platform/wayland/keymap_keys.h"

#include <QRegularExpression>
#include <set>

namespace glimso {

namespace {

// The text of the section `name` ("xkb_symbols"), up to its closing brace.
QString section(const QString& keymap, const QString& name)
{
    const qsizetype start = keymap.indexOf(name);
    if (start < 0) return {};
    qsizetype open = keymap.indexOf(QLatin1Char('{'), start);
    if (open < 0) return {};
    // Braces nest, as keys have their own pairs, so only the brace that brings the depth back to 0
    // ends the section.
    int depth = 0;
    for (qsizetype i = open; i < keymap.size(); ++i) {
        if (keymap[i] == QLatin1Char('{')) ++depth;
        if (keymap[i] == QLatin1Char('}') && --depth == 0) return keymap.mid(open + 1, i - open - 1);
    }
    return {};
}

} // namespace

std::vector<uint32_t> keyCodesOf(const QByteArray& keymap, const QString& keysym)
{
    const QString text = QString::fromUtf8(keymap);
    // key <NAME> { [ first, ... ] }, or with its fields named: { type= "...", symbols[Group1]= [ first, ... ] }
    static const QRegularExpression key(QStringLiteral(R"(key\s*<([^>]+)>\s*\{([^}]*)\})"));
    static const QRegularExpression field(QStringLiteral(R"(\w+\[\s*\w+\s*\]\s*=)"));
    static const QRegularExpression first(QStringLiteral(R"(\[\s*([A-Za-z0-9_]+))"));
    std::set<QString> names;
    for (auto m = key.globalMatch(section(text, QStringLiteral("xkb_symbols"))); m.hasNext();) {
        const auto match = m.next();
        QString body = match.captured(2);
        // Turns "symbols[Group1]= [ Escape ]" into "= [ Escape ]"; otherwise the first bracket
        // found would be the one around Group1.
        body.replace(field, QStringLiteral("="));
        if (const auto sym = first.match(body); sym.hasMatch() && sym.captured(1) == keysym) names.insert(match.captured(1));
    }
    std::set<uint32_t> codes;
    static const QRegularExpression code(QStringLiteral(R"(<([^>]+)>\s*=\s*(\d+)\s*;)"));
    static const QRegularExpression alias(QStringLiteral(R"(alias\s*<([^>]+)>\s*=\s*<([^>]+)>\s*;)"));
    const QString keycodes = section(text, QStringLiteral("xkb_keycodes"));
    // A symbol may name a key by an alias of its code's name.
    for (auto m = alias.globalMatch(keycodes); m.hasNext();) {
        const auto match = m.next();
        if (names.count(match.captured(1))) names.insert(match.captured(2));
    }
    for (auto m = code.globalMatch(keycodes); m.hasNext();) {
        const auto match = m.next();
        const uint32_t value = match.captured(2).toUInt();
        // Code 9 becomes 1; a code below 8 would wrap round to a huge unsigned number, so it is
        // left out.
        if (names.count(match.captured(1)) && value >= 8) codes.insert(value - 8);
    }
    return {codes.begin(), codes.end()};
}

} // namespace glimso
