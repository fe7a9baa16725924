#pragma once

#include <QString>
#include <vector>

namespace glimso {

// Finds e-mail addresses, phone numbers and API keys in one line of recognised text
// (Part 6.3). ICU regular expressions; the patterns are compiled once, on first use, and
// shared; `matches` may run on any thread.
namespace Sensitive {

enum class Kind { email, phone, apiKey };

// "email", "phone", "apiKey".
QString rawValue(Kind kind);

struct Match {
    Kind kind = Kind::email;
    qsizetype location = 0; // UTF-16 code units of the line's text
    qsizetype length = 0;
    friend bool operator==(const Match&, const Match&) = default;
};

// The matches of the patterns in table order (e-mail, service keys, long tokens, mixed-case
// tokens, phone numbers), an earlier pattern's match winning over any later one it
// overlaps, sorted by location.
std::vector<Match> matches(const QString& text);

// The text with dashes and minus signs made "-" and no-break and figure spaces made " ",
// one code unit for one: offsets do not change.
QString normalized(const QString& text);

// One service whose published token format the key pattern knows: a literal prefix (a
// regular expression of alternatives) and what follows it.
struct ServiceKeyFormat {
    const char16_t* service;
    const char16_t* prefix;
    const char16_t* rest;
};
// The table behind pattern 2, in the order its alternatives are tried.
const std::vector<ServiceKeyFormat>& serviceKeyFormats();

} // namespace Sensitive
} // namespace glimso
