/*
 * Acts as the write-only storage behind a libzip archive, backed by a staged file rather than the
 * destination path. The constructor stages the file, source() hands libzip a callback bound to
 * this object, and libzip then drives begin, write, seek and commit commands through handle().
 * These share a write position, a high-water size and a committed flag. publish() gives the file
 * its final name, and succeeds only after a commit that no later begin, rollback or remove has
 * undone.
 */
#include "steps/deck_output.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace glimso {

DeckOutput::DeckOutput(const QString& deckPath)
    : deckPath_(deckPath)
{
    FilePublisher::Staged staged = FilePublisher::stageEmpty(QFileInfo(deckPath).absolutePath());
    if (staged.outcome == FilePublisher::Outcome::done) file_ = std::move(staged.file);
}

zip_source_t* DeckOutput::source(zip_error_t* error)
{
    if (!isStaged()) {
        zip_error_set(error, ZIP_ER_TMPOPEN, ENOENT);
        return nullptr;
    }
    return zip_source_function_create(&DeckOutput::callback, this, error);
}

bool DeckOutput::publish()
{
    return committed_ && FilePublisher::replace(file_, deckPath_) == FilePublisher::Outcome::done;
}

zip_int64_t DeckOutput::callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<DeckOutput*>(self)->handle(data, length, command);
}

// Libzip learns only from the -1 that a command failed; it fetches the two stored codes with a
// later ZIP_SOURCE_ERROR command, so they must be set before returning.
zip_int64_t DeckOutput::fail(int code, int systemError)
{
    errorCode_ = code;
    systemError_ = systemError;
    return -1;
}

bool DeckOutput::writeAt(const char* bytes, zip_uint64_t length)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(file_.descriptor(), bytes, length, off_t(position_));
        // A signal may interrupt the write before any byte is stored; the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= zip_uint64_t(n);
        position_ += n;
    }
    // Writing over earlier bytes must not shrink the size: with 100 bytes written, a seek to 10
    // and a 4-byte write leave the position at 14 and the size at 100.
    size_ = std::max(size_, position_);
    return true;
}

zip_int64_t DeckOutput::handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // There is no archive yet: libzip then starts a new one.
        return fail(ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR:
        if (!data) return -1;
        {
            zip_error_t error;
            zip_error_init(&error);
            zip_error_set(&error, errorCode_, systemError_);
            const zip_int64_t written = zip_error_to_data(&error, data, length);
            zip_error_fini(&error);
            return written;
        }
    case ZIP_SOURCE_BEGIN_WRITE:
        if (!isStaged() || ::ftruncate(file_.descriptor(), 0) != 0) return fail(ZIP_ER_WRITE, errno);
        position_ = size_ = 0;
        committed_ = false;
        return 0;
    case ZIP_SOURCE_WRITE:
        if (!writeAt(static_cast<const char*>(data), length)) return fail(ZIP_ER_WRITE, errno);
        return zip_int64_t(length);
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* seek = static_cast<const zip_source_args_seek_t*>(data);
        if (!seek || length < sizeof(zip_source_args_seek_t)) return fail(ZIP_ER_INVAL, 0);
        // An unknown whence falls to size_ here but is rejected before the base is used. With size
        // 100, SEEK_END and offset -20 give position 80.
        const zip_int64_t base = seek->whence == SEEK_SET ? 0 : seek->whence == SEEK_CUR ? position_ : size_;
        if (seek->whence != SEEK_SET && seek->whence != SEEK_CUR && seek->whence != SEEK_END)
            return fail(ZIP_ER_INVAL, 0);
        if (base + seek->offset < 0) return fail(ZIP_ER_INVAL, 0);
        position_ = base + seek->offset;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return position_;
    case ZIP_SOURCE_COMMIT_WRITE:
        // On disk before it can take the deck's name.
        if (::ftruncate(file_.descriptor(), off_t(size_)) != 0 || !file_.flush()) return fail(ZIP_ER_WRITE, errno);
        committed_ = true;
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        committed_ = false;
        return 0;
    case ZIP_SOURCE_REMOVE:
        committed_ = false;
        return 0;
    // Nothing to release: the staged file belongs to this object, and publish() still needs it
    // after libzip drops the source.
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    default:
        return fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace glimso
