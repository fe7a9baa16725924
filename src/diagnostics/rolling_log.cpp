#include "diagnostics/rolling_log.h"

#include <QByteArray>

#include <algorithm>

namespace glimso::RollingLog {

QString appending(const QString& line, const QString& existing, qint64 cap)
{
    // Work in UTF-8: a line feed is one byte there, so whole lines drop cleanly.
    QByteArray text = existing.toUtf8();
    // A file cut short by a failed write must not glue its last line to the new one.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    const qsizetype newLineStart = text.size();
    text += line.toUtf8();
    text += '\n';

    cap = std::max<qint64>(cap, 0);
    if (text.size() <= cap)
        return QString::fromUtf8(text);

    const qint64 target = cap / 4 * 3 + cap % 4 * 3 / 4; // cap * 3 / 4 without overflow
    qint64 toDrop = text.size() - target;
    qsizetype keepFrom = 0;
    while (toDrop > 0 && keepFrom < newLineStart) {
        const qsizetype lineFeed = text.indexOf('\n', keepFrom);
        if (lineFeed < 0 || lineFeed >= newLineStart)
            break;
        toDrop -= lineFeed + 1 - keepFrom;
        keepFrom = lineFeed + 1;
    }
    return QString::fromUtf8(text.constData() + keepFrom, text.size() - keepFrom);
}

QStringList lastLines(const QString& text, int count)
{
    if (count <= 0)
        return {};
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

} // namespace glimso::RollingLog
