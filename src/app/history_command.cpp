/*
 * Lists the capture history in the order CaptureHistory::entries returns it, as tab-separated
 * lines or as a JSON array, with dates in local time including milliseconds.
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
    // Compares the whole list, so --json given twice or next to another argument is wrong use.
    const bool json = arguments == QStringList{QStringLiteral("--json")};
    if (!json && !arguments.isEmpty()) return CommandLine::usage(err, QStringLiteral("history takes only --json"));
    const auto entries = CaptureHistory::entries(historyFolder);
    const auto dateText = [](const HistoryPolicy::DatedFile& entry) {
        return entry.date ? entry.date->toLocalTime().toString(Qt::ISODateWithMs) : QString();
    };
    if (json) {
        QJsonArray list;
        // An entry without a date gets a JSON null here. In the plain listing its line starts with
        // the tab, so the path stays in the second column.
        for (const auto& entry : entries)
            list.append(QJsonObject{{"date", entry.date ? QJsonValue(dateText(entry)) : QJsonValue()},
                                    {"path", entry.path}});
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return CommandLine::exitOk;
    }
    for (const auto& entry : entries) out << dateText(entry) << '\t' << entry.path << '\n';
    return CommandLine::exitOk;
}

} // namespace glimso
