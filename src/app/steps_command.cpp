/*
 * Handles both ends of the exchange about step recordings. On the command's side
 * parseStepsArguments makes a request, stepsRequestToJson encodes it, and the answer passes
 * through stepsReplyFromJson to printStepsReply; stepsRequestFromJson and stepsReplyToJson are the
 * counterparts for the running instance. The name tables link the enums to the words used in the
 * JSON, and the action table also serves the command line.
 */
#include "app/steps_command.h"

#include "app/command_line.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace glimso {

namespace {

// The position in each table is the enum's value: "stop" at index 1 is Action::stop. Reordering a
// table or its enum alone would make requests mean something else, both when written and when
// read.
const QString actionNames[] = {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("status")};
const QString endingNames[] = {QStringLiteral("ask"), QStringLiteral("export"), QStringLiteral("show-folder"),
                               QStringLiteral("keep")};

// The size is deduced from the array, so the search covers the whole table. An exact match at
// index i becomes the enumerator with value i; anything else gives nothing.
template <typename Enum, std::size_t N> std::optional<Enum> named(const QString (&names)[N], const QString& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return Enum(i);
    return std::nullopt;
}

} // namespace

// `error` must point to a string, since a refusal writes the usage to it; on success it is left
// untouched.
std::optional<StepsRequest> parseStepsArguments(const QStringList& args, QString* error)
{
    const QString usage = QStringLiteral("steps takes start, stop [--export | --keep] or status");
    StepsRequest request;
    // value(0) gives a null string when there are no arguments, which matches no name, so a bare
    // "steps" is refused like an unknown word.
    const auto action = named<StepsRequest::Action>(actionNames, args.value(0));
    if (!action) {
        *error = usage;
        return std::nullopt;
    }
    request.action = *action;
    const QStringList options = args.mid(1);
    // Only a stop with exactly one option enters here. A plain stop keeps Ending::ask, while two
    // options, or an option after start or status, end in the refusal below.
    if (request.action == StepsRequest::Action::stop && options.size() == 1) {
        if (options.first() == u"--export") request.ending = StepsRequest::Ending::exportDeck;
        else if (options.first() == u"--keep") request.ending = StepsRequest::Ending::keep;
        else {
            *error = usage;
            return std::nullopt;
        }
    } else if (!options.isEmpty()) {
        *error = usage;
        return std::nullopt;
    }
    return request;
}

QByteArray stepsRequestToJson(const StepsRequest& request)
{
    const QJsonObject o{{"action", actionNames[int(request.action)]}, {"ending", endingNames[int(request.ending)]}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<StepsRequest> stepsRequestFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that is not valid JSON yields a null document, which is no object either, so this
    // covers both cases.
    if (!document.isObject()) return std::nullopt;
    const auto action = named<StepsRequest::Action>(actionNames, document["action"].toString());
    const auto ending = named<StepsRequest::Ending>(endingNames, document["ending"].toString());
    // A missing key or a value that is not a string reads as an empty name and is refused here, so
    // both keys are required.
    if (!action || !ending) return std::nullopt;
    return StepsRequest{*action, *ending};
}

QByteArray stepsReplyToJson(const StepsReply& reply)
{
    QJsonObject o{{"ok", reply.ok},       {"error", reply.error}, {"recording", reply.recording},
                  {"folder", reply.folder}, {"steps", reply.steps}, {"deck", reply.deck}};
    if (!reply.folderKept.isEmpty()) o.insert("folderKept", reply.folderKept);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<StepsReply> stepsReplyFromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Only "ok" is required. Other fields that are missing or of the wrong type fall back to an
    // empty string, false or 0, which is also how an omitted folderKept comes back.
    if (!document.isObject() || !document["ok"].isBool()) return std::nullopt;
    StepsReply reply;
    reply.ok = document["ok"].toBool();
    reply.error = document["error"].toString();
    reply.recording = document["recording"].toBool();
    reply.folder = document["folder"].toString();
    reply.steps = document["steps"].toInt();
    reply.deck = document["deck"].toString();
    reply.folderKept = document["folderKept"].toString();
    return reply;
}

int printStepsReply(const StepsRequest& request, const StepsReply& reply, QTextStream& out, QTextStream& err)
{
    if (!reply.ok) {
        err << "glimso: " << reply.error << "\n";
        return CommandLine::exitFailure;
    }
    switch (request.action) {
    case StepsRequest::Action::start:
        out << reply.folder << "\n";
        break;
    // A stop without steps writes its notice to err and leaves out empty, yet still counts as
    // success. Otherwise out gets the deck's path, or the steps folder when no deck was written.
    case StepsRequest::Action::stop:
        if (reply.steps == 0 && reply.folderKept.isEmpty())
            err << "glimso: no steps were recorded; the empty folder was removed\n";
        else if (reply.steps == 0)
            err << "glimso: no steps were recorded; nothing was removed: the steps folder " << reply.folderKept << "\n";
        else
            out << (reply.deck.isEmpty() ? reply.folder : reply.deck) << "\n";
        break;
    case StepsRequest::Action::status:
        if (reply.recording)
            out << "recording " << reply.steps << (reply.steps == 1 ? " step" : " steps") << " in " << reply.folder << "\n";
        else
            out << "not recording\n";
        break;
    }
    return CommandLine::exitOk;
}

} // namespace glimso
