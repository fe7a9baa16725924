#include "app/translations.h"

#include "core/file_naming.h"
#include "diagnostics/app_log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace glimso::Translations {

namespace {

// "tr", "tr-TR", "tr_TR.UTF-8", "TR": the language part of a locale name.
bool isTurkish(const QString& uiLanguage)
{
    const QString name = uiLanguage.toLower();
    return name == u"tr" || name.startsWith(u"tr-") || name.startsWith(u"tr_") || name.startsWith(u"tr.");
}

void log(const QString& line) { AppLog::info(QStringLiteral("app"), line); }

} // namespace

QString languageFor(AppLanguage setting, const QStringList& systemUiLanguages)
{
    switch (setting) {
    case AppLanguage::english: return QStringLiteral("en");
    case AppLanguage::turkish: return QStringLiteral("tr");
    case AppLanguage::system: break;
    }
    return !systemUiLanguages.isEmpty() && isTurkish(systemUiLanguages.first()) ? QStringLiteral("tr")
                                                                                : QStringLiteral("en");
}

QString resourcePath(const QString& language, const QString& folder)
{
    return folder + QStringLiteral("/glimso_") + language + QStringLiteral(".qm");
}

bool install(QCoreApplication& app, const QString& language, const QString& folder)
{
    auto* own = new QTranslator(&app);
    const QString path = resourcePath(language, folder);
    if (!own->load(path) || !app.installTranslator(own)) {
        delete own;
        // The folder is Glimso's own (built in, or the one a test names): what it is, not where.
        log(QStringLiteral("the %1 translation could not be loaded; the interface stays in English").arg(language));
        return false;
    }
    log(QStringLiteral("interface language ") + language);

    // Dates follow the chosen language too, unless the system's locale already speaks it
    // (an English choice keeps a British system's dates) or is the neutral C locale.
    const QLocale chosen(language), system = QLocale::system();
    if (system.language() != QLocale::C && chosen.language() != system.language()) QLocale::setDefault(chosen);

    // English needs nothing of Qt's: its buttons are English already.
    if (language == u"en") return true;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString qtFile = QStringLiteral("qtbase_") + language + QStringLiteral(".qm");
    if (!QFileInfo::exists(qtFolder + u'/' + qtFile)) {
        log(QStringLiteral("no %1 among Qt's translations: standard buttons stay in English").arg(qtFile));
        return true;
    }
    auto* qt = new QTranslator(&app);
    if (qt->load(qtFile, qtFolder) && app.installTranslator(qt)) return true;
    delete qt;
    log(QStringLiteral("Qt's %1 could not be loaded: standard buttons stay in English").arg(qtFile));
    return true;
}

QString defaultFileNameTemplate(const QString& language, const QString& folder)
{
    const QString english = QString::fromLatin1(FileNaming::kDefaultTemplate);
    QTranslator translation;
    if (language == u"en" || !translation.load(resourcePath(language, folder))) return english;
    const QString translated = translation.translate(FileNaming::kDefaultTemplateContext, FileNaming::kDefaultTemplate);
    return translated.isEmpty() ? english : translated;
}

} // namespace glimso::Translations
