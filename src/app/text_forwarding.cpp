/*
 * Hands a `glimso text` command to a Glimso already running and prints what comes back. run()
 * makes the image path absolute, sends the arguments through InstanceChannel and writes out the
 * reply. The JSON functions turn arguments and replies into compact objects and back, each parser
 * giving nothing for a wrong shape.
 */
#include "app/text_forwarding.h"

#include "app/instance_channel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace glimso::TextForwarding {

QStringList withAbsoluteImage(const QStringList& arguments, const QString& workingFolder)
{
    QStringList out;
    bool valueNext = false;
    for (const QString& argument : arguments) {
        // The word after --at is kept whatever it looks like. In /home/u, `--at 10,20 a.png`
        // becomes `--at 10,20 /home/u/a.png`; without valueNext, 10,20 would be made a path too.
        if (valueNext) {
            out << argument;
            valueNext = false;
        } else if (argument == u"--at") {
            out << argument;
            valueNext = true;
        } else if (argument.startsWith(u'-') && argument != u"-") {
            out << argument;
        } else {
            out << QDir(workingFolder).absoluteFilePath(argument);
        }
    }
    return out;
}

QByteArray requestToJson(const QStringList& arguments)
{
    return QJsonDocument(QJsonObject{{"arguments", QJsonArray::fromStringList(arguments)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<QStringList> requestFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue value = document.object().value("arguments");
    // Unreadable JSON ends here as well: it gives an empty object, whose missing value is no
    // array.
    if (!value.isArray()) return std::nullopt;
    QStringList arguments;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString()) return std::nullopt;
        arguments << v.toString();
    }
    return arguments;
}

QByteArray replyToJson(const TextReply& reply)
{
    return QJsonDocument(QJsonObject{{"exit", reply.exitCode}, {"out", reply.out}, {"err", reply.err}})
        .toJson(QJsonDocument::Compact);
}

std::optional<TextReply> replyFromJson(const QByteArray& json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // The types are checked first because toInt() would turn a missing exit code into 0, which
    // reads as success.
    if (!object.value("exit").isDouble() || !object.value("out").isString() || !object.value("err").isString())
        return std::nullopt;
    return TextReply{object.value("exit").toInt(), object.value("out").toString(), object.value("err").toString()};
}

bool instanceListens()
{
    const QByteArray path = QFile::encodeName(InstanceChannel::socketPath());
    sockaddr_un address{};
    // The path must leave room for its closing zero, which the zeroed address supplies: with
    // Linux's 108 bytes, 107 fit and 108 are refused.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

std::optional<int> run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const auto reply = InstanceChannel::sendText(withAbsoluteImage(arguments, QDir::currentPath()), 2000);
    // Nothing has been printed yet, so the caller can still run the command itself without doubled
    // output.
    if (!reply) return std::nullopt;
    out << reply->out;
    err << reply->err;
    return reply->exitCode;
}

} // namespace glimso::TextForwarding
