/*
 * Turns the stored language setting into the list of codes to read. resolve takes a valid explicit
 * list as it is; otherwise it maps the first locale through codeForLocale and asks the callback
 * about the result. English is the fallback at each step.
 */
#include "settings/text_languages.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace glimso::TextLanguages {

bool isValid(const QString& value)
{
    if (value == QLatin1String(kAutomatic)) return true;
    static const QRegularExpression code(QStringLiteral("^[a-z]{3}(_[a-z]{2,8})?$"));
    // Splitting keeps empty parts, so "tur+" gives "tur" and an empty code, which the pattern
    // refuses.
    const QStringList codes = value.split(u'+');
    if (codes.isEmpty() || codes.size() > 8) return false;
    QSet<QString> seen;
    for (const QString& c : codes) {
        if (!code.match(c).hasMatch() || seen.contains(c)) return false;
        seen.insert(c);
    }
    return true;
}

QString codeForLocale(const QString& locale)
{
    static const QHash<QString, QString> codes = {
        {"ar", "ara"}, {"cs", "ces"}, {"da", "dan"}, {"de", "deu"}, {"el", "ell"}, {"en", "eng"},
        {"es", "spa"}, {"fi", "fin"}, {"fr", "fra"}, {"he", "heb"}, {"hu", "hun"}, {"it", "ita"},
        {"ja", "jpn"}, {"ko", "kor"}, {"nb", "nor"}, {"nl", "nld"}, {"no", "nor"}, {"pl", "pol"},
        {"pt", "por"}, {"ro", "ron"}, {"ru", "rus"}, {"sv", "swe"}, {"tr", "tur"}, {"uk", "ukr"},
    };
    // "tr_TR" becomes "tr-tr", and its first section "tr" finds "tur".
    const QString lower = locale.toLower().replace(u'_', u'-');
    const QString language = lower.section(u'-', 0, 0);
    if (language == u"zh")
        return lower.contains(QLatin1String("tw")) || lower.contains(QLatin1String("hk"))
                || lower.contains(QLatin1String("hant"))
            ? QStringLiteral("chi_tra")
            : QStringLiteral("chi_sim");
    return codes.value(language);
}

QString resolve(const QString& setting, const QStringList& userLocales,
                const std::function<bool(const QString& code)>& installed)
{
    // The callback is not asked about an explicit list.
    if (setting != QLatin1String(kAutomatic) && isValid(setting)) return setting;
    const QString user = codeForLocale(userLocales.value(0));
    // Stopping at English here also avoids "eng+eng", which isValid would refuse as a duplicate.
    if (user.isEmpty() || user == u"eng" || !installed || !installed(user)) return QStringLiteral("eng");
    return user + QStringLiteral("+eng");
}

} // namespace glimso::TextLanguages
