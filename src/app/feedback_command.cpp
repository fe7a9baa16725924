/*
 * Prepares a problem report or suggestion and either prints it or opens it as an email draft. The
 * arguments are checked in full before anything is composed. Printing uses the draft alone and
 * never touches the mail composer or the runtime folder.
 */
#include "app/feedback_command.h"

#include "app/command_line.h"
#include "app/private_folder.h"
#include "app/feedback_delivery.h"

namespace glimso {

int runFeedbackCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, MailComposer& mail)
{
    const QString wrongUse = QStringLiteral("feedback takes problem or suggestion, and --print");
    if (arguments.isEmpty() || arguments.size() > 2) return CommandLine::usage(err, wrongUse);
    ReportKind kind;
    if (arguments.first() == u"problem")
        kind = ReportKind::problem;
    else if (arguments.first() == u"suggestion")
        kind = ReportKind::suggestion;
    else
        return CommandLine::usage(err, wrongUse);
    const bool print = arguments.size() == 2;
    if (print && arguments[1] != u"--print") return CommandLine::usage(err, wrongUse);

    if (print) {
        const Feedback::Draft draft = Feedback::draft(kind, std::nullopt);
        out << "Subject: " << draft.subject << "\n\n";
        // Line by line, so that only what a line holds is escaped.
        const QStringList lines = draft.body.split(u'\n');
        // The break goes between lines and not after the last, so the body ends just as the draft
        // does.
        for (qsizetype i = 0; i < lines.size(); ++i)
            out << CommandLine::printable(lines[i]) << (i + 1 < lines.size() ? "\n" : "");
        return CommandLine::exitOk;
    }
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    // Without a usable runtime folder an empty path is passed; the report file's path in the
    // result may be empty, so both messages below test it.
    const Feedback::Composed composed =
        Feedback::compose(kind, std::nullopt, mail, nullptr, folder.ok() ? folder.path : QString());
    if (composed.way == Feedback::Composed::Way::failed) {
        err << "glimso: could not open an email draft; write to " << Feedback::supportAddress();
        if (!composed.reportFile.isEmpty()) err << " and attach " << composed.reportFile;
        err << "\n";
        return CommandLine::exitFailure;
    }
    // A mailto link has no standard way to carry an attachment, so the user is told which file to
    // add by hand.
    if (composed.way == Feedback::Composed::Way::mailto && !composed.reportFile.isEmpty())
        err << "glimso: attach " << composed.reportFile << " to the draft\n";
    return CommandLine::exitOk;
}

} // namespace glimso
