/*
 * Lists the files whose names fit a wildcard, then narrows them by exact name, type, owner and age
 * before unlinking. A candidate that fails a check is skipped, and only successful unlinks are
 * counted.
 */
#include "core/save_file_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::SaveFileLeftovers {

namespace {
// What QTemporaryFile puts in place of its "XXXXXX".
constexpr int kRandomLength = 6;
} // namespace

bool isLeftoverName(const QString& name, const QString& of)
{
    // For "a.txt" the name must have 5 + 1 + 6 = 12 characters; testing that first keeps the index
    // in range.
    if (name.size() != of.size() + 1 + kRandomLength || !name.startsWith(of) || name[of.size()] != u'.')
        return false;
    for (qsizetype i = of.size() + 1; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

int removeBeside(const QString& path, std::chrono::seconds minAge)
{
    const QFileInfo file(path);
    const QString of = file.fileName();
    const QDir folder = file.absoluteDir();
    const QStringList candidates =
        folder.entryList({of + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = std::time(nullptr);
    int removed = 0;
    for (const QString& name : candidates) {
        // The wildcard ignores case and its ? takes any character, so the exact test decides.
        if (!isLeftoverName(name, of)) continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        // lstat looks at a symbolic link itself, which then fails S_ISREG and stays.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        // A file time in the future gives a negative age, so that file stays even when `minAge` is
        // zero.
        if (now - st.st_mtime < minAge.count()) continue;
        if (::unlink(native.constData()) == 0) ++removed;
    }
    return removed;
}

} // namespace glimso::SaveFileLeftovers
