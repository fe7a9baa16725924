#include "app/private_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::PrivateFolder {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why the folder at `path` is not this user's alone; empty when it is.
QString untrusted(const QString& path, const struct stat& info)
{
    if (S_ISLNK(info.st_mode)) return QStringLiteral("“%1” is a symbolic link").arg(path);
    if (!S_ISDIR(info.st_mode)) return QStringLiteral("“%1” is not a folder").arg(path);
    if (info.st_uid != ::getuid()) return QStringLiteral("“%1” belongs to another user").arg(path);
    return {};
}

} // namespace

Outcome ensure(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {{}, QStringLiteral("cannot create “%1”: %2").arg(path, systemError(errno))};
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return {{}, QStringLiteral("cannot use “%1”: %2").arg(path, systemError(errno))};
    if (QString why = untrusted(path, info); !why.isEmpty()) return {{}, why};
    // Ours, but others may enter it (an older Glimso, or a umask at work): close it. Its
    // parent is ours or sticky, so nobody can swap the folder meanwhile.
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {{}, QStringLiteral("cannot make “%1” private: %2").arg(path, systemError(errno))};
    return {path, {}};
}

Outcome runtimeFolder()
{
    return runtimeFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

Outcome runtimeFolder(const QString& runtime, const QString& tempFolder)
{
    struct stat info {};
    const bool usable = !runtime.isEmpty() && QDir::isAbsolutePath(runtime)
        && ::lstat(QFile::encodeName(runtime).constData(), &info) == 0 && untrusted(runtime, info).isEmpty()
        && (info.st_mode & 0077) == 0;
    if (usable) return ensure(runtime + QStringLiteral("/glimso"));

    const QString base = tempFolder + QStringLiteral("/glimso-") + QString::number(::getuid());
    const Outcome own = ensure(base);
    if (!own.ok())
        return {{}, own.error + QStringLiteral("; set XDG_RUNTIME_DIR to a folder of your own")};
    return ensure(base + QStringLiteral("/glimso"));
}

} // namespace glimso::PrivateFolder
