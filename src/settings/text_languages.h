#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace glimso {

// The `textLanguages` setting: which of Tesseract's languages text recognition reads.
// "auto" (the default) is the user's language, where Tesseract's data for it is installed,
// and English; otherwise Tesseract codes joined by "+", the first read first ("tur+eng").
// Each language costs time: English alone reads about 1.4 times as fast as English and
// Turkish together.
namespace TextLanguages {

inline constexpr const char* kAutomatic = "auto";

// Whether a value may be stored: "auto", or one to eight distinct codes of lower-case
// letters (an underscore and a variant allowed: chi_sim) joined by "+".
bool isValid(const QString& value);

// The Tesseract code of a locale name ("tr_TR", "de-DE", "zh-TW"), empty when unknown.
QString codeForLocale(const QString& locale);

// The languages to read for a setting: a valid list as it is; "auto" (or anything that is
// not valid) the language of the user's first locale (the interface's language, else the
// system's first UI language) when `installed` says its data is there, then English.
QString resolve(const QString& setting, const QStringList& userLocales,
                const std::function<bool(const QString& code)>& installed);

} // namespace TextLanguages
} // namespace glimso
