#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace glimso {

// `glimso edit FILE`: the running Glimso opens its editor on the file. The request and the
// answer, one line of JSON each, as they travel between the command and the instance.
struct EditReply {
    bool ok = true;
    bool notImage = false; // the file could not be read as an image
    QString error;

    static EditReply failed(const QString& why, bool notImage = false) { return {false, notImage, why}; }
    friend bool operator==(const EditReply&, const EditReply&) = default;
};

// Whether the file starts like a PNG, JPEG or HEIC file. The light front links no image
// library; the editor still reads the whole file before it opens.
bool looksLikeEditableImage(const QByteArray& head);

QByteArray editRequestToJson(const QString& path);
std::optional<QString> editRequestFromJson(const QByteArray& json);
QByteArray editReplyToJson(const EditReply& reply);
std::optional<EditReply> editReplyFromJson(const QByteArray& json);

} // namespace glimso
