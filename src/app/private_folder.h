#pragma once

#include <QString>

namespace glimso {

// Folders that only this user can enter, for the instance socket and its lock. Whatever
// comes through them is trusted, so a folder that another user could enter, or swap for
// one of their own, is refused rather than used.
namespace PrivateFolder {

struct Outcome {
    QString path;  // the folder, when it can be trusted
    QString error; // otherwise why not, for the user
    bool ok() const { return error.isEmpty(); }
};

// Creates `path` with mode 0700 when it is missing; an existing one must be a real folder
// (not a symbolic link) owned by this user, and loses any access for others.
Outcome ensure(const QString& path);

// $XDG_RUNTIME_DIR/glimso; without a usable runtime folder (unset, missing, or not this
// user's alone), <temporary folder>/glimso-UID/glimso, each level checked by ensure().
Outcome runtimeFolder();
// The same from the given values of XDG_RUNTIME_DIR (empty when unset) and the temporary
// folder.
Outcome runtimeFolder(const QString& xdgRuntimeDir, const QString& tempFolder);

} // namespace PrivateFolder
} // namespace glimso
