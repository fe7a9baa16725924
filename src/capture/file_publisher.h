#pragma once

#include <QByteArray>
#include <QString>

namespace glimso {

// Writes a file so that it appears whole or not at all, and never in place of another:
// the bytes go to a hidden temporary file in the target folder, which then takes its
// final name only if that name is still free. Any thread.
namespace FilePublisher {

enum class Outcome {
    done,
    exists, // the name is taken; nothing changed
    cannotCreate, // no file can be made in the folder
    failed, // writing or renaming failed; nothing is left behind
};

// The name pattern of temporary files, ".glimso-XXXXXX.tmp". It starts with a dot, which
// no saved file name does, so the two can never meet.
inline constexpr const char* kTempPrefix = ".glimso-";
inline constexpr const char* kTempSuffix = ".tmp";

struct Staged {
    Outcome outcome = Outcome::failed;
    QString path; // the temporary file, when outcome is done
};

// The bytes in a new temporary file in `folder` (mode 0644 less the umask), flushed to disk.
Staged stage(const QString& folder, const QByteArray& bytes);

// Moves the staged file to `target` unless something exists there: atomically with
// renameat2(RENAME_NOREPLACE), else by a hard link, else by first claiming the name with
// an exclusive create. On exists and failed the staged file stays for the next attempt.
Outcome publish(const QString& staged, const QString& target);

// The fallbacks, for file systems without RENAME_NOREPLACE or without hard links.
Outcome publishByLink(const QString& staged, const QString& target);
Outcome publishByClaim(const QString& staged, const QString& target);

// Removes a staged file that will not be published.
void discard(const QString& staged);

} // namespace FilePublisher
} // namespace glimso
