#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace glimso {

// What `glimso text` printed and returned, as the running Glimso ran it.
struct TextReply {
    int exitCode = 1;
    QString out;
    QString err;
    friend bool operator==(const TextReply&, const TextReply&) = default;
};

// `glimso text` through the running Glimso, whose recognition engines are already started:
// a cold command spends most of its time loading the engine's models. Without a running
// Glimso the command runs in its own process as before.
namespace TextForwarding {

// The arguments with the image named by its absolute path: the running Glimso works in
// another folder. Options (--at X,Y, --json) are kept as they are.
QStringList withAbsoluteImage(const QStringList& arguments, const QString& workingFolder);

QByteArray requestToJson(const QStringList& arguments);
std::optional<QStringList> requestFromJson(const QByteArray& json);
QByteArray replyToJson(const TextReply& reply);
std::optional<TextReply> replyFromJson(const QByteArray& json);

// Whether a Glimso listens on the command channel now: a connection is made and dropped,
// nothing is sent. Needs no Qt application.
bool instanceListens();

// Runs `glimso text ARGUMENTS` in the running Glimso and prints what it printed; its exit
// code, or nothing when no Glimso answered.
std::optional<int> run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace TextForwarding
} // namespace glimso
