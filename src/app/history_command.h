#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

// `glimso history [--json]`: the recent captures, newest first, a line each (the date in
// ISO 8601, a tab, the file), or as a JSON array of {"date", "path"}. The date is null
// (empty in lines) where the file system cannot tell it. Returns the exit code.
int runHistoryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const QString& historyFolder);

} // namespace glimso
