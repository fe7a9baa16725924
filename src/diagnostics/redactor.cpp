#include "diagnostics/redactor.h"

#include "diagnostics/redaction_rules.h"

#include <QTextBoundaryFinder>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace glimso::Redactor {

namespace {

// Read-only view of a QString's UTF-16; both sides count offsets in UTF-16 units.
icu::UnicodeString aliasOf(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The user name is a literal compared ignoring case, the way ICU folds case. Its
// compiled form is kept per thread, since it is the same name on every call.
icu::UnicodeString replaceUserName(const icu::UnicodeString& text, const QString& userName)
{
    struct Cache {
        QString name;
        std::unique_ptr<icu::RegexPattern> pattern;
        std::unique_ptr<icu::RegexMatcher> matcher;
    };
    thread_local Cache cache;
    if (!cache.matcher || cache.name != userName) {
        UParseError parseError{};
        UErrorCode status = U_ZERO_ERROR;
        cache.matcher.reset();
        const icu::UnicodeString name(reinterpret_cast<const char16_t*>(userName.utf16()),
                                      int32_t(userName.size()));
        cache.pattern.reset(icu::RegexPattern::compile(
            name, UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE, parseError, status));
        if (U_SUCCESS(status) && cache.pattern)
            cache.matcher.reset(cache.pattern->matcher(status));
        if (U_FAILURE(status) || !cache.matcher) {
            cache.matcher.reset();
            return text;
        }
        cache.name = userName;
    }
    UErrorCode status = U_ZERO_ERROR;
    cache.matcher->reset(text);
    icu::UnicodeString result = cache.matcher->replaceAll(icu::UnicodeString(u"<user>"), status);
    return U_SUCCESS(status) ? result : text;
}

// Where a path name ends for the path rule: the home folder is only replaced when it is a
// whole path component, or "/home/al" would turn "/home/alice/x" into an unredacted "~ice/x".
bool endsPathComponent(QChar c)
{
    return c == u'/' || c.isSpace() || QStringView(u"\"'()[],;<>").contains(c);
}

QString replaceHome(const QString& text, QString home)
{
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    if (home.isEmpty() || home == u"/")
        return text;
    QString result;
    qsizetype copied = 0;
    qsizetype searchFrom = 0;
    for (qsizetype at; (at = text.indexOf(home, searchFrom)) >= 0;) {
        const qsizetype end = at + home.size();
        if (end < text.size() && !endsPathComponent(text.at(end))) {
            searchFrom = at + 1;
            continue;
        }
        result += QStringView(text).mid(copied, at - copied);
        result += u'~';
        copied = searchFrom = end;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

// Cuts at a character boundary, never inside a surrogate pair or an accented letter.
QString truncated(QString text)
{
    if (text.size() <= maxLength)
        return text; // never more characters than UTF-16 units
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int characters = 0;
    for (qsizetype at; (at = finder.toNextBoundary()) >= 0;) {
        if (++characters == maxLength) {
            if (at < text.size()) {
                text.truncate(at);
                text += u'…';
            }
            break;
        }
    }
    return text;
}

} // namespace

QString redact(const QString& text, const QString& userName, const QString& home)
{
    QString oneLine = text;
    // A carriage return ends a line in many viewers too.
    oneLine.replace(u'\n', u' ').replace(u'\r', u' ');
    oneLine = replaceHome(oneLine, home);

    icu::UnicodeString current = RedactionRules::applyAll(aliasOf(oneLine));
    if (userName.size() > 2)
        current = replaceUserName(current, userName);
    return truncated(toQString(current));
}

} // namespace glimso::Redactor
