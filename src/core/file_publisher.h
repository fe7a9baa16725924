#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

namespace glimso {

// Writes a file so that it appears whole or not at all, and never in place of another.
// The bytes first go to a staged file in the target folder, flushed to disk, which then
// takes its final name only if that name is still free. The staged file has no name at
// all where the file system allows (O_TMPFILE), so a save killed half-way leaves nothing;
// elsewhere it is a hidden temporary file, locked while its writer lives so that the ones
// killed saves leave behind can be told apart and removed. Any thread.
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
inline constexpr int kTempRandomLength = 6;

class StagedFile;
struct Staged;

// The bytes in a new file in `folder` (mode 0644 less the umask), flushed to disk: an
// unnamed file where the file system has them, else as stageNamed.
Staged stage(const QString& folder, const QByteArray& bytes);

// The same in a hidden temporary file, for file systems without unnamed files. It first
// removes the stale temporary files of the folder, as only such file systems leave them.
Staged stageNamed(const QString& folder, const QByteArray& bytes);

// An empty staged file in `folder`, for a writer that streams into it through
// StagedFile::descriptor() and then calls StagedFile::flush(): a file too big to be held
// in memory whole.
Staged stageEmpty(const QString& folder);

// Gives the staged file the name `target` unless something exists there. On done the
// staged file is used up; on exists and failed it stays for the next attempt.
Outcome publish(StagedFile& staged, const QString& target);

// Gives the staged file the name `target` in one step, replacing the file there and
// taking over its permissions. A directory, or a file the user may not write, is not
// replaced (failed). On failure nothing changed and the staged file stays. Replacing
// gives an unnamed file a hidden temporary name for the moment of the rename (a rename
// moves names only), so the stale temporary files of the target's folder, which a kill
// at that moment leaves, are removed first; a free target needs no such name.
Outcome replace(StagedFile& staged, const QString& target);

// The ways publish names a hidden temporary file: atomically with
// renameat2(RENAME_NOREPLACE), else by a hard link, else by first claiming the name with an
// exclusive create. The last two are for file systems without the one before.
Outcome publishByRename(const QString& staged, const QString& target);
Outcome publishByLink(const QString& staged, const QString& target);
Outcome publishByClaim(const QString& staged, const QString& target);

// The errno behind the latest cannotCreate or failed outcome of stage, stageNamed,
// publish or replace on this thread (ENOSPC, ENAMETOOLONG, EROFS...), so that a failure can
// say why; 0 when none was recorded.
int lastError();

// Removes the temporary files in `folder` that no live writer holds: regular files of
// this user, named by the pattern, whose lock is free. Left by saves that were killed.
void removeStaleTemporaries(const QString& folder);

// A file's bytes on disk under no name a user sees yet: unnamed, or a locked hidden
// temporary file. Dropping it removes what was not published. Move-only.
class StagedFile {
public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    bool isStaged() const { return fd_ >= 0; }
    // The hidden temporary file; empty for an unnamed file.
    const QString& path() const { return path_; }
    // The open file, for writing into it; -1 when nothing is staged.
    int descriptor() const { return fd_; }
    // Flushes what was written to disk, which must come before it is given a name.
    bool flush();

private:
    StagedFile(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    // Closes the file without removing anything: it now lives under its final name.
    void release();
    void drop();

    friend Staged stage(const QString&, const QByteArray&);
    friend Staged stageNamed(const QString&, const QByteArray&);
    friend Staged stageEmpty(const QString&);
    friend Outcome publish(StagedFile&, const QString&);
    friend Outcome replace(StagedFile&, const QString&);

    int fd_ = -1; // open, and under an exclusive flock, while staged
    QString path_;
};

struct Staged {
    Outcome outcome = Outcome::failed;
    StagedFile file; // staged when outcome is done
};

} // namespace FilePublisher
} // namespace glimso
