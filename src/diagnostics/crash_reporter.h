#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace glimso {

// What the crash check remembers between runs, in a small state file of its own.
struct CrashCheckState {
    std::optional<QDateTime> lastLaunch; // the start of the run before this one
    QString handledReport;               // the file name of the last report offered
};

// Finds the report of a run that crashed, for the offer at the next start.
namespace CrashReporter {

// `$XDG_STATE_HOME/Glimso/crash-check.json` (`~/.local/state` when that is not set).
QString statePath();
// A missing or unreadable file reads as a first run.
CrashCheckState load(const QString& path);
// Written atomically; false when it could not be.
bool store(const QString& path, const CrashCheckState& state);

// Whether the report's first 4096 bytes hold `"bundleID":"<bundleID>"` as a report's
// header writes it.
bool isGlimsoCrash(const QString& file, const QString& bundleID);

// The newest report in `folder` (not its subfolders) named Glimso*.ips, changed strictly
// after `since`, that is Glimso's; nothing when there is none or the folder cannot be read.
std::optional<QString> newestReport(const QString& folder, const QDateTime& since, const QString& bundleID);

} // namespace CrashReporter
} // namespace glimso
