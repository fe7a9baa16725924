#pragma once

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace glimso {

// The rules of the capture history that need no disk: entry names, order, the limit and
// the menu's thumbnail size.
namespace HistoryPolicy {

inline constexpr int kLimit = 20;

// "capture-<ms>.png", the milliseconds since 1970 (UTC) of `when`.
QString fileName(const QDateTime& when);

// Whether a folder item is a history entry: not hidden, extension exactly "png".
bool isEntryName(const QString& name);

struct DatedFile {
    QString path;
    std::optional<QDateTime> date; // nothing when the file system could not tell
};

// Newest first; files without a date last. Stable: equal dates keep the listing's order.
QList<DatedFile> sorted(QList<DatedFile> files);

// A menu thumbnail in points: 36 high, as wide as the image's proportions give, within
// 20…120.
QSizeF thumbnailSize(QSizeF imageSize);

} // namespace HistoryPolicy
} // namespace glimso
