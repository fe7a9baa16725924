#include "settings/save_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace glimso::SaveFolder {

namespace {

QString accountHomeFolder()
{
    const passwd* pw = getpwuid(getuid());
    return (pw && pw->pw_dir && *pw->pw_dir) ? QString::fromLocal8Bit(pw->pw_dir) : QString();
}

QString downloadsIn(const QString& home) { return QDir::cleanPath(home + QStringLiteral("/Downloads")); }

} // namespace

QString defaultPath(const Sources& s)
{
    // An empty path is not absolute, so this one test skips both an unset variable and a relative
    // one.
    if (QDir::isAbsolutePath(s.xdgDownloadDirVariable)) return QDir::cleanPath(s.xdgDownloadDirVariable);
    if (QDir::isAbsolutePath(s.home)) {
        // Qt answers from user-dirs.dirs, or with $HOME/Downloads when it names none.
        if (QDir::isAbsolutePath(s.userDirsDownload)) return QDir::cleanPath(s.userDirsDownload);
        return downloadsIn(s.home);
    }
    // Without HOME, Qt's answer is made from "/" and means nothing.
    if (QDir::isAbsolutePath(s.accountHome)) return downloadsIn(s.accountHome);
    return QDir::cleanPath(s.tempFolder);
}

Sources currentSources()
{
    return {qEnvironmentVariable("XDG_DOWNLOAD_DIR"),
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
            qEnvironmentVariable("HOME"), accountHomeFolder(), QDir::tempPath()};
}

std::optional<QString> fromUserText(const QString& text, const QString& home)
{
    const bool control = std::any_of(text.begin(), text.end(),
                                     [](QChar c) { return c.category() == QChar::Other_Control; });
    // Blanks alone name no folder anyone meant: a folder called "   " in the home folder.
    if (text.trimmed().isEmpty() || control) return std::nullopt;
    if (QDir::isAbsolutePath(text)) return QDir::cleanPath(text);
    if (!QDir::isAbsolutePath(home)) return std::nullopt; // nothing to take it in
    if (text == u"~") return QDir::cleanPath(home);
    if (text.startsWith(QStringLiteral("~/"))) return QDir::cleanPath(home + text.mid(1));
    return QDir::cleanPath(home + u'/' + text);
}

} // namespace glimso::SaveFolder
