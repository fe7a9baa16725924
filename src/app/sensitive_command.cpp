/*
 * Answers lines of text with the sensitive matches found in them, one JSON array per line, until
 * the input ends.
 */
#include "app/command_line.h"
#include "app/sensitive_command.h"
#include "text/sensitive.h"


namespace glimso {

int runSensitiveCommand(const QStringList& arguments, QIODevice& in, QTextStream& out, QTextStream& err)
{
    if (!arguments.isEmpty())
        return CommandLine::usage(err, QStringLiteral("sensitive takes no arguments; it reads lines on standard input"));
    // Each line is answered at once, so a script can talk to it through a pipe.
    for (QByteArray bytes; !(bytes = in.readLine()).isEmpty();) {
        // An empty line still arrives as "\n", so it is answered too; only an empty read ends the
        // loop. CRLF endings lose both characters.
        if (bytes.endsWith('\n')) bytes.chop(1);
        if (bytes.endsWith('\r')) bytes.chop(1);
        QString line = QStringLiteral("[");
        for (const Sensitive::Match& m : Sensitive::matches(QString::fromUtf8(bytes))) {
            // A size above 1 means a match already follows the bracket.
            if (line.size() > 1) line += u',';
            line += QStringLiteral("{\"kind\":\"%1\",\"location\":%2,\"length\":%3}")
                        .arg(Sensitive::rawValue(m.kind)).arg(m.location).arg(m.length);
        }
        out << line << "]\n";
        out.flush();
    }
    return CommandLine::exitOk;
}

} // namespace glimso
