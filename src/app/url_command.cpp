#include "app/url_command.h"

#include <QUrlQuery>
#include <algorithm>

namespace glimso {
namespace {

// A strict base-10 integer: optional sign, ASCII digits only, nothing around them.
// QString::toLongLong alone would also accept surrounding blanks.
std::optional<qint64> strictInteger(const QString& value)
{
    const qsizetype start = (value.startsWith(u'+') || value.startsWith(u'-')) ? 1 : 0;
    if (value.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < value.size(); ++i) {
        if (value[i] < u'0' || value[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok, 10);
    if (!ok) // beyond 64 bits
        return std::nullopt;
    return number;
}

// The first item named exactly "delay"; anything missing or malformed counts as 0.
qint64 delayOf(const QUrl& url)
{
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == u"delay")
            return strictInteger(value).value_or(0);
    }
    return 0;
}

QString commandWord(const QUrl& url)
{
    QString word = url.host(QUrl::FullyDecoded);
    if (word.isEmpty()) {
        word = url.path(QUrl::FullyDecoded);
        const auto first = std::find_if(word.cbegin(), word.cend(), [](QChar c) { return c != u'/'; });
        word.remove(0, first - word.cbegin());
        while (word.endsWith(u'/'))
            word.chop(1);
    }
    return word.toLower();
}

} // namespace

std::optional<URLCommand> URLCommand::parse(const QUrl& url)
{
    if (!url.isValid() || url.scheme().toLower() != u"glimso")
        return std::nullopt;

    const QString word = commandWord(url);
    if (word.isEmpty() || word == u"capture")
        return capture(static_cast<int>(std::clamp<qint64>(delayOf(url), 0, maxDelay)));
    if (word == u"text" || word == u"capture-text")
        return text();
    if (word == u"recapture" || word == u"capture-last")
        return recapture();
    if (word == u"scroll" || word == u"scrolling")
        return scroll();
    return std::nullopt;
}

std::optional<URLCommand> URLCommand::parse(const QString& text)
{
    // Tolerant, so a URL typed with a blank in it still names its command.
    return parse(QUrl(text, QUrl::TolerantMode));
}

QString URLCommand::describe() const
{
    switch (kind) {
    case Kind::capture:
        return QStringLiteral("capture delay=%1").arg(delay);
    case Kind::text:
        return QStringLiteral("text");
    case Kind::recapture:
        return QStringLiteral("recapture");
    case Kind::scroll:
        return QStringLiteral("scroll");
    }
    return {};
}

} // namespace glimso
