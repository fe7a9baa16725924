#pragma once

#include <QString>
#include <optional>

namespace glimso {

// Where captures go: the default folder, and how a folder typed by the user becomes one.
namespace SaveFolder {

// What the default folder is chosen from; each may be empty.
struct Sources {
    QString xdgDownloadDirVariable; // $XDG_DOWNLOAD_DIR
    QString userDirsDownload;       // the download folder of user-dirs.dirs, as Qt reads it
    QString home;                   // $HOME
    QString accountHome;            // the home folder of the password database
    QString tempFolder;             // where captures go when nothing above names a home
};

// The user's download folder as desktop programs find it: $XDG_DOWNLOAD_DIR, then
// user-dirs.dirs, then $HOME/Downloads; the password database only when HOME is unset,
// so a redirected HOME (a sandbox, a second profile, a test) is respected.
QString defaultPath(const Sources& sources);

// The sources of this process's environment.
Sources currentSources();

// `text` as an absolute, clean folder path: "~" and "~/x" are taken in `home`, and so is
// any other relative path (never the current folder of whoever typed it). Nothing for an
// empty or blank text or one with control characters.
std::optional<QString> fromUserText(const QString& text, const QString& home);

} // namespace SaveFolder
} // namespace glimso
