#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace glimso {

// `glimso steps start | stop [--export | --keep] | status`: the running Glimso starts or
// ends a step recording. The request and its answer as they travel between the command
// and the running instance, one line of JSON each.
struct StepsRequest {
    enum class Action { start, stop, status };
    // How a stop ends: the closing dialog, or one of its answers ("Export PowerPoint",
    // "Show Folder", "Done") given without showing it.
    enum class Ending { ask, exportDeck, showFolder, keep };
    Action action = Action::status;
    Ending ending = Ending::ask;
    friend bool operator==(const StepsRequest&, const StepsRequest&) = default;
};

struct StepsReply {
    bool ok = true;
    QString error; // why not, when not ok
    bool recording = false; // after the request
    QString folder; // the steps folder of the recording started, stopped or under way
    int steps = 0;
    QString deck; // the deck written by a stop with --export
    QString folderKept; // a stop without steps: why the folder stayed; empty when removed

    static StepsReply failed(const QString& why)
    {
        StepsReply reply;
        reply.ok = false;
        reply.error = why;
        return reply;
    }
    friend bool operator==(const StepsReply&, const StepsReply&) = default;
};

// The request the arguments (without "steps") ask for; nothing, with `error`, when refused.
std::optional<StepsRequest> parseStepsArguments(const QStringList& args, QString* error);

QByteArray stepsRequestToJson(const StepsRequest& request);
std::optional<StepsRequest> stepsRequestFromJson(const QByteArray& json);
QByteArray stepsReplyToJson(const StepsReply& reply);
std::optional<StepsReply> stepsReplyFromJson(const QByteArray& json);

// What the command prints for the running Glimso's answer; returns the exit code.
int printStepsReply(const StepsRequest& request, const StepsReply& reply, QTextStream& out, QTextStream& err);

} // namespace glimso
