#pragma once

#include "settings/setting_enums.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace glimso {

// Which translation the tray app shows, and loading it at start-up. Glimso ships English
// (the source texts, plus the English plural forms) and Turkish.
namespace Translations {

// The language code of the translation for the language setting the process started
// with: "tr" or "en". `system` follows the first of the system's UI languages
// (QLocale::system().uiLanguages(): LANGUAGE, LC_ALL, LC_MESSAGES, LANG), Turkish when
// that is Turkish in any region, English for anything else.
QString languageFor(AppLanguage setting, const QStringList& systemUiLanguages);

// Where Glimso's translations are embedded.
inline const QString kEmbeddedFolder = QStringLiteral(":/i18n");

// The translation of Glimso's texts for a language code: ":/i18n/glimso_tr.qm".
QString resourcePath(const QString& language, const QString& folder = kEmbeddedFolder);

// Installs Glimso's translation for `language` from `folder` and, for a language other
// than English, Qt's own one for its standard dialog buttons (qtbase_*.qm from Qt's
// translations folder) when it exists. A translation that is missing or does not load
// leaves English, with a log line. Returns whether Glimso's own translation was installed.
// Call before any window, menu or notice is made: they take their texts as they are made.
bool install(QCoreApplication& app, const QString& language, const QString& folder = kEmbeddedFolder);

// The default file-name template of `language`'s interface, read from its translation in
// `folder` without installing it (the command line prints English): English when the
// translation is missing or has none.
QString defaultFileNameTemplate(const QString& language, const QString& folder = kEmbeddedFolder);

} // namespace Translations
} // namespace glimso
