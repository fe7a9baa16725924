/*
 * Recognises editable images by their first bytes and converts the edit request and its reply to
 * and from compact JSON. The reading functions return nothing when the required member is missing
 * or has the wrong type, so callers can tell a malformed message from a valid one.
 */
#include "app/edit_command.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace glimso {

bool looksLikeEditableImage(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return true;
    if (head.startsWith("\xff\xd8\xff")) return true;
    // HEIF: an "ftyp" box whose major brand is one of the HEIC or HEIF brands.
    if (head.size() >= 12 && head.mid(4, 4) == "ftyp") {
        const QByteArray brand = head.mid(8, 4);
        for (const char* known : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
            if (brand == known) return true;
    }
    return false;
}

QByteArray editRequestToJson(const QString& path)
{
    return QJsonDocument(QJsonObject{{"path", path}}).toJson(QJsonDocument::Compact);
}

std::optional<QString> editRequestFromJson(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Text that does not parse gives a null document, which isObject() rejects as well.
    if (!doc.isObject() || !doc.object().value("path").isString()) return std::nullopt;
    const QString path = doc.object().value("path").toString();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

QByteArray editReplyToJson(const EditReply& reply)
{
    QJsonObject object{{"ok", reply.ok}};
    // notImage and error are written only when they say something; a plain success is {"ok":true}.
    if (reply.notImage) object.insert("notImage", true);
    if (!reply.error.isEmpty()) object.insert("error", reply.error);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<EditReply> editReplyFromJson(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject() || !doc.object().value("ok").isBool()) return std::nullopt;
    const QJsonObject o = doc.object();
    // Members left out by editReplyToJson read back as false and an empty string, so a reply
    // survives the round trip unchanged.
    return EditReply{o.value("ok").toBool(), o.value("notImage").toBool(), o.value("error").toString()};
}

} // namespace glimso
