#pragma once

#include <QStringList>
#include <QTextStream>

namespace glimso {

class AppSettings;

// `glimso process IN -o OUT [--scale S] [--capture-rect X,Y,W,H] [--focus X,Y,W,H]`:
// runs the capture pipeline with the current settings on an image file and writes the
// result in the format of OUT's extension. Returns the exit code.
int runProcessCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      AppSettings& settings);

} // namespace glimso
