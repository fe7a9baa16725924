#include "core/file_naming.h"

#include <QLocale>
#include <QTextBoundaryFinder>

namespace glimso::FileNaming {

namespace {

QString trimmedBlanksAndTabs(const QString& s)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0, end = s.size();
    while (begin < end && blank(s[begin])) ++begin;
    while (end > begin && blank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

} // namespace

QString formattedID(qint64 n, qint64 idDigits)
{
    // The magnitude as unsigned, so the most negative number has one too.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    QString digits = QString::number(magnitude);
    const qint64 width = std::min<qint64>(idDigits, kMaxIdDigits);
    if (width > digits.size()) digits.prepend(QString(qsizetype(width - digits.size()), u'0'));
    if (n < 0) digits.prepend(u'-');
    return digits;
}

QString fileName(const Template& t, const std::optional<QString>& app, QSize size,
                 std::optional<qint64> id, const QDateTime& date)
{
    QString name = trimmedBlanksAndTabs(t.text);
    if (name.isEmpty()) name = QString::fromLatin1(kDefaultTemplate);

    const QLocale locale;
    name.replace(QStringLiteral("{date}"), locale.toString(date, u"yyyy-MM-dd"));
    name.replace(QStringLiteral("{time}"), locale.toString(date, u"HH.mm.ss"));
    name.replace(QStringLiteral("{app}"),
                 app ? truncatedToUtf8Bytes(*app, kAppNameMaxBytes) : QStringLiteral("Screen"));
    name.replace(QStringLiteral("{size}"),
                 QString::number(size.width()) + u'x' + QString::number(size.height()));
    name.replace(QLatin1String(kIdToken), formattedID(id.value_or(t.nextID), t.idDigits));
    // Like "/", control characters (C0, DEL, C1: a line feed from a hand-edited template or
    // a window title) become "-", so every name stays one line that any tool can handle.
    for (QChar& c : name)
        if (c == u'/' || c.category() == QChar::Other_Control) c = u'-';
    name.replace(u':', u'.');
    if (name.startsWith(u'.')) name.prepend(u'_');
    return name;
}

QString truncatedToUtf8Bytes(const QString& text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes) return text;
    // Cut between user-perceived characters, so no surrogate pair or accent is split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0, bytes = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const qsizetype more = text.mid(kept, next - kept).toUtf8().size();
        if (bytes + more > maxBytes) break;
        bytes += more;
        kept = next;
    }
    return text.left(kept);
}

QString fittedName(const QString& name, const QString& tail)
{
    // A NUL would end the name early on its way to the system.
    QString safe = QString(name).replace(QChar(u'\0'), u'-');
    const int room = std::max<int>(0, kNameMaxBytes - int(tail.toUtf8().size()));
    safe = truncatedToUtf8Bytes(safe, room);
    if (safe.isEmpty() || safe == u"." || safe == u"..") safe.prepend(u'_');
    return safe + tail;
}

} // namespace glimso::FileNaming
