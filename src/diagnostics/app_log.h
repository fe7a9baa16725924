#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace glimso {

// Glimso's own diagnostic log: every line is redacted, mirrored to syslog and appended to
// a small self-trimming file that problem reports quote from. Categories are short words
// chosen by the caller: "app", "capture", "detect", "menushape".
namespace AppLog {

// One message as it leaves the caller's thread.
struct Entry {
    QString systemMessage; // "[category] message", for syslog
    QString fileLine;      // "timestamp [category] message", without the line feed
};

// "yyyy-MM-dd HH:mm:ss.SSS" in local time, with ASCII digits and the Gregorian calendar
// whatever the user's locale.
QString timestamp(const QDateTime& when);

// Redacts `message` for this user and builds both forms of the line.
Entry makeEntry(const QString& category, const QString& message, const QDateTime& when,
                const QString& userName, const QString& home);

// $XDG_DATA_HOME/Glimso/Logs/glimso.log; empty when there is no data folder to use.
QString filePath();

// Callable from any thread; returns at once. Redaction and formatting happen here, the
// file append later on the log's own serial queue, in call order per thread.
void info(const QString& category, const QString& message);

// The last `count` non-empty lines of the file, oldest first, after every append queued
// before the call. Blocks the caller; never call it from a job on the log's queue.
QStringList recentLines(int count);

} // namespace AppLog
} // namespace glimso
