#pragma once

#include "core/file_publisher.h"

#include <QString>
#include <zip.h>

namespace glimso {

// Where libzip writes a deck: a staged file in the deck's folder (unnamed where the file
// system allows), which takes the deck's name only once the archive is complete. libzip's
// own file output would write a "<deck>.XXXXXX" file beside the deck instead, which a
// killed export leaves behind for good.
class DeckOutput {
public:
    explicit DeckOutput(const QString& deckPath);
    DeckOutput(const DeckOutput&) = delete;
    DeckOutput& operator=(const DeckOutput&) = delete;

    // Whether the staged file could be made in the deck's folder.
    bool isStaged() const { return file_.isStaged(); }

    // A libzip source writing into the staged file, to open the archive on; it must not
    // outlive this object. Null when nothing is staged.
    zip_source_t* source(zip_error_t* error);

    // Gives the complete archive the deck's name, replacing an earlier deck there. False
    // when the archive was not committed or the name could not be given.
    bool publish();

private:
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t fail(int code, int systemError);
    bool writeAt(const char* bytes, zip_uint64_t length);

    QString deckPath_;
    FilePublisher::StagedFile file_;
    zip_int64_t position_ = 0;
    zip_int64_t size_ = 0;
    bool committed_ = false;
    int errorCode_ = 0; // a libzip error code
    int systemError_ = 0;
};

} // namespace glimso
