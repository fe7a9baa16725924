/*
 * Prints the capture history that CaptureHistory finds in a folder, as tab-separated lines or a
 * JSON array on `out`. Unreadable entries are collected first, because both forms mark them and
 * they are then named on `err`, which leaves `out` parseable. They do not change the exit code.
 */
#include "app/history_command.h"

#include "app/command_line.h"
#include "steps/capture_history.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace glimso {

int runHistoryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const QString& historyFolder)
{
    // The list must be exactly one "--json": given twice, or next to another argument, it ends in
    // the usage message.
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!json && !arguments.isEmpty()) return CommandLine::usage(err, QStringLiteral("history takes only --json"));
    const auto entries = CaptureHistory::entries(historyFolder);
    const auto dateText = [](const HistoryPolicy::DatedFile& entry) {
        return entry.date ? entry.date->toLocalTime().toString(Qt::ISODateWithMs) : QString();
    };
    // An entry that no longer reads (cut short, damaged) is still in the folder and listed,
    // but never passed off as a capture: it is marked, and named on stderr.
    QStringList unreadable;
    for (const auto& entry : entries)
        if (!CaptureHistory::isReadable(entry.path)) unreadable << entry.path;
    if (json) {
        QJsonArray list;
        for (const auto& entry : entries) {
            // An unknown date becomes JSON null rather than an empty string, and "readable" is
            // added only when false, so a missing key means the entry reads.
            QJsonObject item{{"date", entry.date ? QJsonValue(dateText(entry)) : QJsonValue()}, {"path", entry.path}};
            if (unreadable.contains(entry.path)) item.insert("readable", false);
            list.append(item);
        }
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    } else {
        for (const auto& entry : entries)
            out << dateText(entry) << '\t' << CommandLine::printable(entry.path)
                << (unreadable.contains(entry.path) ? "\t(does not read as an image)" : "") << '\n';
    }
    for (const QString& path : unreadable)
        err << "glimso: a history entry does not read as an image: " << CommandLine::printable(path) << "\n";
    return CommandLine::exitOk;
}

} // namespace glimso
