#include "diagnostics/log_file.h"

#include "core/regular_file.h"
#include "core/file_publisher.h"
#include "core/save_file_leftovers.h"
#include "diagnostics/rolling_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace glimso::LogFile {

namespace {

// Only a file grown far past the cap by someone else is bigger than this; its tail is all
// that matters, and reading the whole of it could exhaust memory.
constexpr qint64 maxReadBytes = 8 * capBytes;

// The file's bytes, or its last `maxReadBytes` from the first whole line on; nothing when
// it cannot be read.
std::optional<QByteArray> readTail(const QString& path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened)
        return std::nullopt;
    QFile& file = *opened;
    const qint64 size = file.size();
    if (size <= maxReadBytes)
        return file.readAll();
    if (!file.seek(size - maxReadBytes))
        return std::nullopt;
    QByteArray bytes = file.read(maxReadBytes);
    const qsizetype lineFeed = bytes.indexOf('\n');
    return lineFeed < 0 ? QByteArray() : bytes.mid(lineFeed + 1);
}

void rewriteTrimmed(const QString& path, const QString& line, qint64 cap)
{
    removeLeftovers(path);
    const QFileInfo info(path);
    QString existing;
    if (info.exists()) {
        // Replacing a file Glimso may not write would get round its permissions.
        if (!info.isWritable())
            return;
        const auto bytes = readTail(path);
        if (!bytes)
            return;
        // Text that is not UTF-8 is dropped, so the file starts afresh.
        QStringDecoder decoder(QStringDecoder::Utf8);
        existing = decoder(*bytes);
        if (decoder.hasError())
            existing.clear();
    }
    // Staged unnamed and then put in place of the file: a trim killed half-way leaves the
    // file as it was and no copy beside it (the publisher sweeps what one killed at the
    // very rename leaves).
    FilePublisher::Staged staged =
        FilePublisher::stage(info.absolutePath(), RollingLog::appending(line, existing, cap).toUtf8());
    if (staged.outcome == FilePublisher::Outcome::done)
        FilePublisher::replace(staged.file, path);
}

} // namespace

void removeLeftovers(const QString& path)
{
    FilePublisher::removeStaleTemporaries(QFileInfo(path).absolutePath());
    // Earlier trims went through QSaveFile, whose copies carry no lock: only old ones go.
    SaveFileLeftovers::removeBeside(path, std::chrono::minutes(1));
}

void append(const QString& path, const QString& line, qint64 cap)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    // Once a run too, whether or not it comes to trim.
    static QString swept;
    if (swept != path) {
        removeLeftovers(path);
        swept = path;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    const qint64 size = info.exists() ? info.size() : 0;
    if (size + bytes.size() > cap) {
        rewriteTrimmed(path, line, cap);
        return;
    }
    QFile file(path);
    // Append mode creates a missing file too.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}

QStringList recentLines(const QString& path, int count)
{
    if (count <= 0)
        return {};
    const auto bytes = readTail(path);
    if (!bytes)
        return {};
    return RollingLog::lastLines(QString::fromUtf8(*bytes), count);
}

} // namespace glimso::LogFile
