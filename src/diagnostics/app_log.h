#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace glimso {

// Glimso's own diagnostic log: every line is redacted, mirrored to syslog and appended to
// a small self-trimming file that problem reports quote from. Categories are short words
// chosen by the caller: "app", "capture", "detect", "menushape".
namespace AppLog {

// One line in both of its forms.
struct Entry {
    QString systemMessage; // "[category] message", for syslog
    QString fileLine;      // "timestamp [category] message", without the line feed
};

// "yyyy-MM-dd HH:mm:ss.SSS" in local time, with ASCII digits and the Gregorian calendar
// whatever the user's locale.
QString timestamp(const QDateTime& when);

// Both forms of an already redacted message. Line breaks in the category become spaces.
Entry entry(const QString& category, const QString& redactedMessage, const QDateTime& when);

// $XDG_DATA_HOME/Glimso/Logs/glimso.log; empty when there is no data folder to use.
QString filePath();

// Callable from any thread; returns at once. The message is redacted and the time taken
// here; formatting, the syslog mirror and the file append follow on the log's own serial
// queue, in call order per thread.
void info(const QString& category, const QString& message);

// The last `count` non-empty lines of the file, oldest first, after every append queued
// before the call. Blocks the caller until the queue gets to it.
QStringList recentLines(int count);

} // namespace AppLog
} // namespace glimso
