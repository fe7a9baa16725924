#pragma once

#include <QString>

namespace glimso {

class AppSettings;

// The Tesseract languages the `textLanguages` setting means on this computer: "auto" is
// the interface's language (the language setting, else the system's), where its data is
// installed, and English.
QString recognitionLanguages(const AppSettings& settings);

} // namespace glimso
