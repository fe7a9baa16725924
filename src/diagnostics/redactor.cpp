#include "diagnostics/redactor.h"

#include <QTextBoundaryFinder>
#include <QtGlobal>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace glimso::Redactor {

namespace {

// The patterns are ICU's (look-behind, \p{L}, case folding), so ICU runs them too.
struct RuleSource {
    const char16_t* pattern;
    uint32_t flags;
    const char16_t* replacement;
};

constexpr RuleSource ruleSources[] = {
    // key=value where the key names something personal; the key keeps its own case
    {uR"re(\b(title|name|file|filename|path|url|window|folder)=(?:"[^"]*"|“[^”]*”|'[^']*'|\S+))re",
     UREGEX_CASE_INSENSITIVE, u"$1=<redacted>"},
    // anything in typographic or straight double quotes, or typographic single quotes
    {uR"re(“[^”]*”|"[^"]*"|‘[^’]*’)re", 0, u"“<redacted>”"},
    {uR"re(file://\S+)re", UREGEX_CASE_INSENSITIVE, u"<path>"},
    // an absolute or home-relative path at the start or after a separator
    {uR"re((?:^|(?<=[\s=:(\[<,]))(?:~/|/)[^\s"'()\[\],;<>]+)re", 0, u"<path>"},
    {uR"re([A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2,})re", UREGEX_CASE_INSENSITIVE, u"<email>"},
    {uR"re([\p{L}\p{N}_\-]+\.(?:png|jpe?g|heic|gif|webp|tiff?|bmp|pdf|pptx?|key|docx?|xlsx?|numbers|pages|txt|md|rtf|csv|json|zip|dmg|mov|mp4|m4v|sketch|fig|psd|ips|log)\b)re",
     UREGEX_CASE_INSENSITIVE, u"<file>"},
};

struct Rule {
    std::unique_ptr<icu::RegexPattern> pattern;
    icu::UnicodeString replacement;
};

std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& pattern, uint32_t flags)
{
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(pattern, flags, parseError, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
}

// Compiled once, even when the first calls race; read-only afterwards, and ICU patterns
// may hand out matchers on several threads at once.
const std::vector<Rule>& rules()
{
    static const std::vector<Rule> compiled = [] {
        std::vector<Rule> list;
        for (const RuleSource& source : ruleSources) {
            auto pattern = compile(icu::UnicodeString(source.pattern), source.flags);
            if (!pattern)
                qFatal("Redactor: a built-in pattern does not compile");
            list.push_back({std::move(pattern), icu::UnicodeString(source.replacement)});
        }
        return list;
    }();
    return compiled;
}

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

icu::UnicodeString replaceAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                              const icu::UnicodeString& replacement)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status) || !matcher)
        return text;
    icu::UnicodeString result = matcher->replaceAll(replacement, status);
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

    icu::UnicodeString current = aliasOf(oneLine);
    for (const Rule& rule : rules())
        current = replaceAll(*rule.pattern, current, rule.replacement);

    if (userName.size() > 2) {
        if (auto pattern = compile(aliasOf(userName), UREGEX_LITERAL | UREGEX_CASE_INSENSITIVE))
            current = replaceAll(*pattern, current, icu::UnicodeString(u"<user>"));
    }
    return truncated(toQString(current));
}

} // namespace glimso::Redactor
