#pragma once

#include <QString>
#include <QStringList>

namespace glimso {

// The log file on disk: appends that keep it under its cap, and reading its tail. Nothing
// here reports an error; a file or folder that cannot be written leaves logging silent.
// Not synchronised: the app log calls these only from its one serial queue.
namespace LogFile {

inline constexpr qint64 capBytes = 0x20000; // 128 KiB

// Appends `line` and a line feed, creating the folder first. The normal case is a plain
// append; a line that would push the file past the cap rewrites it, atomically, with only
// its newest lines.
void append(const QString& path, const QString& line, qint64 cap = capBytes);

// Removes the copies of the file that trims killed at their rename left beside it. Done
// by the first append of a run and before each trim.
void removeLeftovers(const QString& path);

// The last `count` non-empty lines, oldest first; empty when the file cannot be read.
QStringList recentLines(const QString& path, int count);

} // namespace LogFile
} // namespace glimso
