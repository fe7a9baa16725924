#include "text/sensitive.h"

#include <QtGlobal>

#include <map>
#include <memory>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace glimso::Sensitive {

namespace {

// The services' published token formats. The prefixes are the literal parts each service
// documents; the lengths and character sets that follow are Part 6.3's.
const std::vector<ServiceKeyFormat> kServiceKeys = {
    // payment and AI services: secret, publishable and restricted keys, optional mode word
    {u"payment keys", u"(?:sk|pk|rk)[_\\-](?:(?:live|test|prod)[_\\-])?", u"[A-Za-z0-9_\\-]{16,}"},
    // code hosting: classic tokens (personal, OAuth, user-to-server, server-to-server, refresh)
    {u"code hosting tokens", u"gh[pousr]_", u"[A-Za-z0-9]{20,}"},
    // code hosting: fine-grained personal access tokens
    {u"fine-grained tokens", u"github_pat_", u"[A-Za-z0-9_]{20,}"},
    // cloud access key identifiers
    {u"cloud key ids", u"AKIA", u"[A-Z0-9]{16}\\b"},
    // chat tokens (bot, app, user, refresh, session)
    {u"chat tokens", u"xox[baprs]-", u"[A-Za-z0-9\\-]{10,}"},
    // cloud API keys
    {u"cloud API keys", u"AIza", u"[0-9A-Za-z_\\-]{30,}"},
    // JSON Web Tokens: base64url of '{"' and a letter
    {u"JSON Web Tokens", u"eyJ", u"[A-Za-z0-9_\\-]{10,}\\.[A-Za-z0-9_\\-]{10,}(?:\\.[A-Za-z0-9_\\-]+)?"},
};

// A pattern that runs away on a pathological line (a 100,000-character run of "a-a-a-"
// makes the long-token patterns quadratic) gives up after about this many ICU steps
// (roughly milliseconds) on that line; what it found before stays.
constexpr int32_t kTimeLimit = 300;

// The shortest run of [A-Za-z0-9_-] any service key needs ("eyJ" and ten more).
constexpr int kShortestServiceKey = 13;

enum PatternIndex { emailPattern, serviceKeyPattern, longTokenPattern, mixedTokenPattern, phonePattern, dateLike, patternCount };

struct Pattern {
    Kind kind;
    std::unique_ptr<icu::RegexPattern> compiled;
};

std::unique_ptr<icu::RegexPattern> compile(const icu::UnicodeString& source, uint32_t flags)
{
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status) || !compiled) qFatal("Sensitive: a built-in pattern does not compile");
    return compiled;
}

icu::UnicodeString serviceKeyAlternation()
{
    icu::UnicodeString alternation;
    for (const ServiceKeyFormat& f : kServiceKeys) {
        if (!alternation.isEmpty()) alternation += u'|';
        alternation += u"\\b(?:";
        alternation += f.prefix;
        alternation += u')';
        alternation += f.rest;
    }
    return u"(?:" + alternation + u")";
}

// Built once even when the first calls race; patterns are safe to share, matchers not.
const std::vector<Pattern>& patterns()
{
    static const std::vector<Pattern> list = [] {
        std::vector<Pattern> p;
        p.push_back({Kind::email, compile(u"[A-Z0-9._%+\\-]+@[A-Z0-9.\\-]+\\.[A-Z]{2,}", UREGEX_CASE_INSENSITIVE)});
        p.push_back({Kind::apiKey, compile(serviceKeyAlternation(), 0)});
        p.push_back({Kind::apiKey,
                     compile(u"\\b(?=[A-Za-z0-9_\\-]*[0-9])(?=[A-Za-z0-9_\\-]*[A-Za-z])[A-Za-z0-9_\\-]{32,}\\b", 0)});
        p.push_back({Kind::apiKey,
                     compile(u"\\b(?=[A-Za-z0-9]*[0-9])(?=[A-Za-z0-9]*[a-z])(?=[A-Za-z0-9]*[A-Z])[A-Za-z0-9]{24,}\\b", 0)});
        p.push_back({Kind::phone, compile(u"(?<![\\w.])\\+?\\(?\\d[\\d\\s().\\-]{7,}\\d(?![\\d:])", 0)});
        p.push_back({Kind::phone, compile(u"^\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}", 0)}); // dateLike
        return p;
    }();
    return list;
}

std::vector<std::unique_ptr<icu::RegexMatcher>>& threadMatchers()
{
    thread_local std::vector<std::unique_ptr<icu::RegexMatcher>> matchers = [] {
        std::vector<std::unique_ptr<icu::RegexMatcher>> list;
        for (const Pattern& p : patterns()) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexMatcher> m(p.compiled->matcher(status));
            if (U_FAILURE(status) || !m) qFatal("Sensitive: no matcher");
            m->setTimeLimit(kTimeLimit, status);
            list.push_back(std::move(m));
        }
        return list;
    }();
    return matchers;
}

bool isKeyCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'-';
}

// [A-Z0-9._%+\-] without regard to case, as ICU closes it: with the long s and the Kelvin
// sign, which fold to "s" and "k".
bool isEmailLocalCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.'
        || c == u'_' || c == u'%' || c == u'+' || c == u'-' || c == 0x017F || c == 0x212A;
}

// What a line holds, found in one pass, so that patterns that cannot match are not run.
struct Survey {
    bool hasAt = false;
    bool hasDigit = false; // any Unicode decimal digit (ICU's \d)
    int longestKeyRun = 0; // of [A-Za-z0-9_-]
};

Survey survey(const icu::UnicodeString& text)
{
    Survey s;
    int run = 0;
    const int32_t n = text.length();
    for (int32_t i = 0; i < n;) {
        const UChar32 c = text.char32At(i);
        const int32_t width = U16_LENGTH(c);
        if (c < 0x10000 && isKeyCharacter(char16_t(c))) {
            s.longestKeyRun = std::max(s.longestKeyRun, ++run);
        } else {
            run = 0;
        }
        if (c == u'@') s.hasAt = true;
        if (u_isdigit(c)) s.hasDigit = true;
        i += width;
    }
    return s;
}

// Characters that are numbers: ICU's numeric type (decimal, digit or numeric), as a
// character's "is a number" test counts them.
int numberCount(const icu::UnicodeString& text, int32_t start, int32_t end)
{
    int count = 0;
    for (int32_t i = start; i < end;) {
        const UChar32 c = text.char32At(i);
        if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE) ++count;
        i += U16_LENGTH(c);
    }
    return count;
}

struct Range {
    int32_t start;
    int32_t end;
};

// Accepted matches, disjoint, keyed by start.
class Accepted {
public:
    bool overlaps(Range r) const
    {
        auto it = m_byStart.lower_bound(r.end); // first starting at or after r's end
        if (it == m_byStart.begin()) return false;
        --it; // the last starting before r's end
        return it->second.end > r.start;
    }
    void add(Range r, Kind kind) { m_byStart.emplace(r.start, Entry{r.end, kind}); }
    std::vector<Match> sorted() const
    {
        std::vector<Match> result;
        result.reserve(m_byStart.size());
        for (const auto& [start, e] : m_byStart) result.push_back({e.kind, start, e.end - start});
        return result;
    }

private:
    struct Entry {
        int32_t end;
        Kind kind;
    };
    std::map<int32_t, Entry> m_byStart;
};

// The e-mail pattern's matches, found as ICU's find() would find them, without letting
// it try every start of a long run that no "@" follows (quadratic on a 100,000-character
// line). A match's local part is a run of local characters ending right before its "@",
// and whether a start in that run matches depends only on what follows the "@"; so the
// leftmost start that can match is the run's first character, or none of the run does.
template <typename Visit>
void findEmails(icu::RegexMatcher& matcher, const icu::UnicodeString& text, Visit visit)
{
    const int32_t n = text.length();
    int32_t from = 0;
    while (from < n) {
        const int32_t at = text.indexOf(u'@', from);
        if (at < 0) return;
        int32_t runStart = at;
        while (runStart > from && isEmailLocalCharacter(text.charAt(runStart - 1))) --runStart;
        if (runStart == at) { // nothing before the "@" to make a local part
            from = at + 1;
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        if (matcher.lookingAt(runStart, status) && U_SUCCESS(status)) {
            const int32_t end = matcher.end(status);
            if (U_FAILURE(status)) return;
            visit(Range{runStart, end});
            from = end;
        } else {
            if (status == U_REGEX_TIME_OUT) return;
            from = at + 1;
        }
    }
}

template <typename Visit>
void findAll(icu::RegexMatcher& matcher, Visit visit)
{
    UErrorCode status = U_ZERO_ERROR;
    while (matcher.find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher.start(status);
        const int32_t end = matcher.end(status);
        if (U_FAILURE(status)) return;
        visit(Range{start, end});
    }
}

} // namespace

QString rawValue(Kind kind)
{
    switch (kind) {
    case Kind::email: return QStringLiteral("email");
    case Kind::phone: return QStringLiteral("phone");
    case Kind::apiKey: return QStringLiteral("apiKey");
    }
    return {};
}

QString normalized(const QString& text)
{
    QString n = text;
    for (QChar& c : n) {
        switch (c.unicode()) {
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: c = u'-'; break;
        case 0x00A0: case 0x2007: case 0x202F: c = u' '; break;
        default: break;
        }
    }
    return n;
}

const std::vector<ServiceKeyFormat>& serviceKeyFormats() { return kServiceKeys; }

std::vector<Match> matches(const QString& text)
{
    if (text.isEmpty()) return {};
    const QString n = normalized(text);
    // A read-only alias of n's code units: NUL and unpaired surrogates pass as they are.
    const icu::UnicodeString u(false, reinterpret_cast<const UChar*>(n.utf16()), int32_t(n.size()));
    const Survey s = survey(u);
    const std::vector<Pattern>& list = patterns();
    auto& matchers = threadMatchers();
    Accepted accepted;

    for (int p = emailPattern; p <= phonePattern; ++p) {
        if (p == emailPattern && !s.hasAt) continue;
        if (p == serviceKeyPattern && s.longestKeyRun < kShortestServiceKey) continue;
        if (p == longTokenPattern && s.longestKeyRun < 32) continue;
        if (p == mixedTokenPattern && s.longestKeyRun < 24) continue;
        if (p == phonePattern && !s.hasDigit) continue;
        icu::RegexMatcher& matcher = *matchers[p];
        matcher.reset(u);
        const auto consider = [&](Range r) {
            if (r.end <= r.start) return;
            if (p == phonePattern) {
                const int digits = numberCount(u, r.start, r.end);
                if (digits < 9 || digits > 15) return;
                icu::RegexMatcher& date = *matchers[dateLike];
                const icu::UnicodeString matched(u, r.start, r.end - r.start);
                date.reset(matched);
                UErrorCode status = U_ZERO_ERROR;
                const bool looksLikeDate = date.lookingAt(status) && U_SUCCESS(status);
                date.reset(icu::UnicodeString());
                if (looksLikeDate) return;
            }
            if (accepted.overlaps(r)) return;
            accepted.add(r, list[p].kind);
        };
        if (p == emailPattern) findEmails(matcher, u, consider);
        else findAll(matcher, consider);
        matcher.reset(icu::UnicodeString()); // lets go of the alias
    }
    return accepted.sorted();
}

} // namespace glimso::Sensitive
