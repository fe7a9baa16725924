#pragma once

#include <QString>
#include <QStringList>

namespace glimso {

// The pure rules of the self-trimming log file: what to keep when it grows too large and
// which lines a reader gets back. Sizes are UTF-8 bytes, as on disk.
namespace RollingLog {

// `existing` + `line` + a line feed. When that is over `cap` bytes, the oldest whole lines
// are dropped until it is at most three quarters of `cap`; the new line is always kept
// whole, even when it alone is larger.
QString appending(const QString& line, const QString& existing, qint64 cap);

// The last `count` non-empty lines of `text`, in file order; none for a count below 1.
QStringList lastLines(const QString& text, int count);

} // namespace RollingLog
} // namespace glimso
