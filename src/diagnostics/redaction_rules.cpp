#include "diagnostics/redaction_rules.h"

#include <QtGlobal>

#include <unicode/regex.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace glimso::RedactionRules {

namespace {

// Where a match can start, relative to the first occurrence in it of the one character
// every match contains (its mark).
enum class Search {
    everywhere,    // anywhere; the mark only tells whether to search at all
    runBeforeMark, // at the start of the run (the pattern's leading `[...]+`) ending at it
    nearMark,      // on the mark or at most `reach` characters before it
};

struct RuleSource {
    const char16_t* pattern;
    uint32_t flags;
    const char16_t* replacement;
    char16_t mark; // a character every match contains, or 0
    Search search;
    int32_t reach = 0;                // nearMark: how far before the mark a match may start
    const char16_t* asciiFirst = u""; // nearMark: the ASCII characters a match can start with
    const char16_t* run = nullptr;    // runBeforeMark: the pattern's leading run
    const char16_t* asciiRun = u"";   // ASCII characters of that run besides letters and digits
    bool letterAfterMark = false;     // a match always has a letter right after its mark
    const char16_t* anyOf = nullptr;  // "|"-separated texts, one of which every match holds
};

constexpr uint32_t ci = UREGEX_CASE_INSENSITIVE;

// A path in a message is quoted or comes last, as a file name may hold blanks and any
// punctuation: an unquoted one runs to the end of the text, less the closing brackets and
// blanks there.
#define GLIMSO_PATH_TAIL uR"re([^\s"'()\[\],;<>](?:[\s\S]*[^)\]>\s])?)re"

const RuleSource sources[] = {
    // key=value where the key names something personal; the key keeps its own case
    {uR"re(\b(title|name|file|filename|path|url|window|folder)=(?:"[^"]*"|“[^”]*”|'[^']*'|(?:~/|/))re"
     GLIMSO_PATH_TAIL uR"re(|\S+))re",
     // "filename" is the longest key; case folding never makes a key longer in the text
     ci, u"$1=<redacted>", u'=', Search::nearMark, 8, u"tnfpuwTNFPUW"},
    // anything in typographic or straight double quotes, or typographic single quotes
    {uR"re(“[^”]*”|"[^"]*"|‘[^’]*’)re", 0, u"“<redacted>”", 0, Search::everywhere},
    {uR"re(file://\S+)re", ci, u"<path>", u':', Search::nearMark, 4, u"fF"}, // "file" before ':'
    // an absolute or home-relative path at the start or after a separator
    {uR"re((?:^|(?<=[\s=:(\[<,]))(?:~/|/))re" GLIMSO_PATH_TAIL, 0, u"<path>", u'/',
     Search::nearMark, 1, u"~/"},
    {uR"re([A-Z0-9._%+\-]+@[A-Z0-9.\-]+\.[A-Z]{2,})re", ci, u"<email>", u'@',
     Search::runBeforeMark, 0, u"", uR"re([A-Z0-9._%+\-]+)re", u"._%+-"},
    {uR"re([\p{L}\p{N}_\-]+\.(?:png|jpe?g|heic|gif|webp|tiff?|bmp|pdf|pptx?|key|docx?|xlsx?|numbers|pages|txt|md|rtf|csv|json|zip|dmg|mov|mp4|m4v|sketch|fig|psd|ips|log)\b)re",
     ci, u"<file>", u'.', Search::runBeforeMark, 0, u"", uR"re([\p{L}\p{N}_\-]+)re", u"_-", true},
    // the published token formats of the sensitive-text detector's service keys
    {uR"re(\b(?:(?:sk|pk|rk)[_\-](?:(?:live|test|prod)[_\-])?[A-Za-z0-9_\-]{16,}|gh[pousr]_[A-Za-z0-9]{20,})re"
     uR"re(|github_pat_[A-Za-z0-9_]{20,}|AKIA[A-Z0-9]{16}\b|xox[baprs]-[A-Za-z0-9\-]{10,}|AIza[0-9A-Za-z_\-]{30,})re"
     uR"re(|eyJ[A-Za-z0-9_\-]{10,}\.[A-Za-z0-9_\-]{10,}(?:\.[A-Za-z0-9_\-]+)?))re",
     0, u"<key>", 0, Search::everywhere, 0, u"", nullptr, u"", false,
     u"sk_|sk-|pk_|pk-|rk_|rk-|ghp_|gho_|ghu_|ghs_|ghr_|github_pat_|AKIA|xoxb-|xoxa-|xoxp-|xoxr-|xoxs-|AIza|eyJ"},
};

#undef GLIMSO_PATH_TAIL

constexpr int ruleCount = int(std::size(sources));

struct Rule {
    const RuleSource* source;
    std::unique_ptr<icu::RegexPattern> pattern;
    std::unique_ptr<icu::RegexPattern> run;
    icu::UnicodeString replacement;
    bool literal; // the replacement refers to no group
};

std::unique_ptr<icu::RegexPattern> compile(const char16_t* pattern, uint32_t flags)
{
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled)
        qFatal("RedactionRules: a built-in pattern does not compile");
    return compiled;
}

// Compiled once even when the first calls race; ICU patterns are safe to share between
// threads, their matchers are not.
const std::vector<Rule>& rules()
{
    static const std::vector<Rule> compiled = [] {
        std::vector<Rule> list;
        for (const RuleSource& source : sources) {
            const icu::UnicodeString replacement(source.replacement);
            list.push_back({&source, compile(source.pattern, source.flags),
                            source.run ? compile(source.run, source.flags) : nullptr,
                            replacement,
                            replacement.indexOf(u'$') < 0 && replacement.indexOf(u'\\') < 0});
        }
        return list;
    }();
    return compiled;
}

struct Matchers {
    std::unique_ptr<icu::RegexMatcher> pattern;
    std::unique_ptr<icu::RegexMatcher> run;
};

// Matchers are made once per thread and reset for every text.
std::vector<Matchers>& threadMatchers()
{
    thread_local std::vector<Matchers> matchers = [] {
        std::vector<Matchers> list;
        for (const Rule& rule : rules()) {
            UErrorCode status = U_ZERO_ERROR;
            Matchers m;
            m.pattern.reset(rule.pattern->matcher(status));
            if (rule.run)
                m.run.reset(rule.run->matcher(status));
            if (U_FAILURE(status))
                qFatal("RedactionRules: no matcher");
            list.push_back(std::move(m));
        }
        return list;
    }();
    return matchers;
}

struct Span {
    int32_t start;
    int32_t end;
};

// The match starting exactly at `start`, seeing the whole text around it.
std::optional<Span> matchAt(icu::RegexMatcher& matcher, int32_t start)
{
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher.lookingAt(start, status) || U_FAILURE(status))
        return std::nullopt;
    const int32_t end = matcher.end(status);
    if (U_FAILURE(status) || end <= start)
        return std::nullopt;
    return Span{start, end};
}

bool isAsciiAlphanumeric(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Outside ASCII, case folding makes too many characters stand for a letter to tell.
bool mayBeLetter(const icu::UnicodeString& text, int32_t at)
{
    if (at >= text.length())
        return false;
    const char16_t c = text.charAt(at);
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool mayStart(char16_t c, const char16_t* asciiFirst)
{
    return c >= 0x80 || std::u16string_view(asciiFirst).find(c) != std::u16string_view::npos;
}

bool endsRun(char16_t c, const char16_t* asciiRun)
{
    if (c >= 0x80)
        return false; // outside ASCII the run pattern decides
    return !isAsciiAlphanumeric(c) && std::u16string_view(asciiRun).find(c) == std::u16string_view::npos;
}

// Start of the run that ends right before the mark at `at`, not before `from`; -1 when
// no run ends there. `run` is already reset to the text.
int32_t runStart(icu::RegexMatcher& run, const icu::UnicodeString& text, int32_t from,
                 int32_t at, const char16_t* asciiRun)
{
    int32_t low = at;
    while (low > from && !endsRun(text.charAt(low - 1), asciiRun))
        --low;
    if (low == at)
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    run.region(low, at, status);
    int32_t start = -1;
    while (U_SUCCESS(status) && run.find()) {
        if (run.end(status) == at)
            start = run.start(status);
    }
    return U_SUCCESS(status) ? start : -1;
}

// Whether the text holds one of the "|"-separated literals.
bool holdsAnyOf(const icu::UnicodeString& text, std::u16string_view literals)
{
    while (!literals.empty()) {
        const size_t bar = literals.find(u'|');
        const std::u16string_view literal = literals.substr(0, bar);
        if (text.indexOf(literal.data(), int32_t(literal.size()), 0) >= 0)
            return true;
        if (bar == std::u16string_view::npos)
            break;
        literals.remove_prefix(bar + 1);
    }
    return false;
}

icu::UnicodeString replaceEverywhere(const Rule& rule, Matchers& m, const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    m.pattern->reset(text);
    icu::UnicodeString result = m.pattern->replaceAll(rule.replacement, status);
    return U_SUCCESS(status) ? result : text;
}

// Replace-all that only tries the positions where a match can start. Matches are found
// left to right, each search continuing after the previous match, as ICU's own does;
// every start that could begin an earlier match is tried first.
icu::UnicodeString replaceNearMarks(const Rule& rule, Matchers& m, const icu::UnicodeString& text)
{
    const RuleSource& source = *rule.source;
    icu::UnicodeString result;
    int32_t copied = 0;
    int32_t from = 0;  // no match may start before this
    int32_t tried = 0; // nearMark: every start below this has failed
    m.pattern->reset(text);
    if (m.run)
        m.run->reset(text);
    for (int32_t at = text.indexOf(source.mark); at >= 0;
         at = text.indexOf(source.mark, std::max(at + 1, from))) {
        if (source.letterAfterMark && !mayBeLetter(text, at + 1))
            continue;
        std::optional<Span> match;
        if (source.search == Search::runBeforeMark) {
            // Every start inside one run ends the same way, so its first one decides.
            const int32_t start = runStart(*m.run, text, from, at, source.asciiRun);
            if (start >= 0)
                match = matchAt(*m.pattern, start);
        } else {
            for (int32_t start = std::max({from, tried, at - source.reach}); !match && start <= at; ++start) {
                if (mayStart(text.charAt(start), source.asciiFirst))
                    match = matchAt(*m.pattern, start);
            }
            tried = std::max(tried, at + 1);
        }
        if (!match)
            continue;
        result.append(text, copied, match->start - copied);
        if (rule.literal) {
            result.append(rule.replacement);
        } else {
            // ICU expands $1 for the match the matcher holds; after an anchored match it
            // also copies the whole text before it, which is dropped.
            UErrorCode status = U_ZERO_ERROR;
            icu::UnicodeString piece;
            m.pattern->appendReplacement(piece, rule.replacement, status);
            if (U_FAILURE(status))
                return replaceEverywhere(rule, m, text);
            result.append(piece, match->start, piece.length() - match->start);
        }
        copied = from = match->end;
    }
    if (copied == 0)
        return text;
    result.append(text, copied, text.length() - copied);
    return result;
}

icu::UnicodeString applyRule(int index, const icu::UnicodeString& text, bool fast)
{
    const Rule& rule = rules()[size_t(index)];
    Matchers& m = threadMatchers()[size_t(index)];
    if (!fast)
        return replaceEverywhere(rule, m, text);
    if (rule.source->mark && text.indexOf(rule.source->mark) < 0)
        return text;
    if (rule.source->anyOf && !holdsAnyOf(text, rule.source->anyOf))
        return text;
    if (rule.source->search == Search::everywhere)
        return replaceEverywhere(rule, m, text);
    return replaceNearMarks(rule, m, text);
}

icu::UnicodeString aliasOf(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

int count()
{
    return ruleCount;
}

icu::UnicodeString applyAll(const icu::UnicodeString& text)
{
    icu::UnicodeString current = text;
    for (int i = 0; i < ruleCount; ++i)
        current = applyRule(i, current, true);
    return current;
}

QString apply(int rule, const QString& text)
{
    if (rule < 0 || rule >= ruleCount)
        return text;
    return toQString(applyRule(rule, aliasOf(text), true));
}

QString applyEverywhere(int rule, const QString& text)
{
    if (rule < 0 || rule >= ruleCount)
        return text;
    return toQString(applyRule(rule, aliasOf(text), false));
}

} // namespace glimso::RedactionRules
