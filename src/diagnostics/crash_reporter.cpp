/*
 * Keeps a small JSON state file between runs and searches a folder for the newest crash report
 * that belongs to Glimso. Loading and storing use the same two keys, and a value that is unset or
 * empty is left out of the file, so it loads back as the default. The search narrows candidates by
 * name and date before it opens a file to look for the bundle identifier.
 */
#include "diagnostics/crash_reporter.h"

#include "core/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace glimso::CrashReporter {

QString statePath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Glimso/crash-check.json");
}

CrashCheckState load(const QString& path)
{
    CrashCheckState state;
    const RegularFile::Read read = RegularFile::read(path, 64 * 1024);
    if (!read) return state;
    // Damaged JSON, or JSON that is not an object, gives an empty object here, so both fields keep
    // their defaults.
    const QJsonObject o = QJsonDocument::fromJson(*read.bytes).object();
    const QDateTime launch = QDateTime::fromString(o.value(QLatin1String("lastLaunch")).toString(), Qt::ISODateWithMs);
    if (launch.isValid()) state.lastLaunch = launch;
    state.handledReport = o.value(QLatin1String("handledReport")).toString();
    return state;
}

bool store(const QString& path, const CrashCheckState& state)
{
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QJsonObject o;
    if (state.lastLaunch) o.insert(QStringLiteral("lastLaunch"), state.lastLaunch->toString(Qt::ISODateWithMs));
    if (!state.handledReport.isEmpty()) o.insert(QStringLiteral("handledReport"), state.handledReport);
    QSaveFile file(path);
    // A failed open or write stops the chain before `commit`, and QSaveFile then leaves the old
    // file in place.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(o).toJson()) >= 0 && file.commit();
}

bool isGlimsoCrash(const QString& path, const QString& bundleID)
{
    const RegularFile::Read read = RegularFile::read(path, 4096);
    if (!read) return false;
    const QString head = QString::fromUtf8(*read.bytes);
    // A text search, since 4096 bytes may end in the middle of the JSON and would then not parse.
    // It matches only when no blank follows the colon.
    return head.contains(QStringLiteral("\"bundleID\":\"") + bundleID + u'"');
}

std::optional<QString> newestReport(const QString& folder, const QDateTime& since, const QString& bundleID)
{
    const QDir dir(folder);
    if (!dir.exists()) return std::nullopt;
    std::optional<QFileInfo> newest;
    // Cheap tests first: the name, the date; the file is opened only for those that pass.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.suffix() != u"ips" || !info.fileName().startsWith(u"Glimso")) continue;
        const QDateTime changed = info.lastModified();
        if (!(changed > since)) continue;
        // Of two reports with the same time the first by name stays, as the list is sorted by
        // name.
        if (newest && !(changed > newest->lastModified())) continue;
        if (!isGlimsoCrash(info.filePath(), bundleID)) continue;
        newest = info;
    }
    return newest ? std::optional<QString>(newest->filePath()) : std::nullopt;
}

} // namespace glimso::CrashReporter
