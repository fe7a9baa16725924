/*
 * Turns the text language setting into what Tesseract should load, giving the resolver the
 * interface's locales and a test for installed data files.
 */
#include "app/recognition_languages.h"

#include "platform/tesseract/tesseract_recognizer.h"
#include "settings/app_settings.h"
#include "settings/text_languages.h"

#include <QFileInfo>
#include <QLocale>

namespace glimso {

QString recognitionLanguages(const AppSettings& settings)
{
    QStringList locales;
    switch (settings.language()) {
    case AppLanguage::turkish: locales << QStringLiteral("tr"); break;
    case AppLanguage::english: locales << QStringLiteral("en"); break;
    case AppLanguage::system: locales = QLocale::system().uiLanguages(); break;
    }
    const QString data = TesseractRecognizer::defaultDataFolder();
    // A code counts as installed when its file exists: "tur" needs tur.traineddata in the data
    // folder.
    return TextLanguages::resolve(settings.textLanguages(), locales, [&data](const QString& code) {
        return QFileInfo::exists(data + u'/' + code + QStringLiteral(".traineddata"));
    });
}

} // namespace glimso
