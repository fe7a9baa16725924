#pragma once

#include <QString>

#include <unicode/unistr.h>

namespace glimso {

// The redactor's ordered list of ICU rules, compiled once and shared read-only.
//
// ICU tries a pattern at every position of the text, which for these patterns costs tens
// of microseconds per log line. Most rules can only match around one character (an "@" in
// an e-mail address, the "." before a file extension, the "=" after a key), so the rules
// are searched from those characters only, with ICU still deciding every match; the
// result is the same as ICU's own replace-all.
namespace RedactionRules {

int count();

// Every rule in order, each on the output of the previous one.
icu::UnicodeString applyAll(const icu::UnicodeString& text);

// One rule, searched the fast way and ICU's plain way; they must always agree.
QString apply(int rule, const QString& text);
QString applyEverywhere(int rule, const QString& text);

} // namespace RedactionRules
} // namespace glimso
