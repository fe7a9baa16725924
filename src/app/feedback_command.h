#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

class MailComposer;

// `glimso feedback problem|suggestion [--print]`: opens the e-mail draft the tray's "Send
// Feedback…" entries open, or with --print writes its subject and body to standard output.
int runFeedbackCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, MailComposer& mail);

} // namespace glimso
