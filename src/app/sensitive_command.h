#pragma once

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace glimso {

// `glimso sensitive`: for every line of standard input (UTF-8), one line of output holding
// a JSON array of the sensitive matches in it, {"kind","location","length"}, in UTF-16
// code units, ordered by location (Part 6.3). Answers each line as soon as it is read.
int runSensitiveCommand(const QStringList& arguments, QIODevice& in, QTextStream& out, QTextStream& err);

} // namespace glimso
