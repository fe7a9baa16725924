#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace glimso {

// The commands the light `glimso` front runs itself: --help, --version, `open URL` (or a
// lone glimso: URL) and `capture …`. None needs a display, the settings or the image
// libraries; open and capture hand their request to the running Glimso and wait for it.
namespace InstanceCommands {

// Whether the arguments (without the program name) ask for one of these commands.
bool handles(const QStringList& arguments);

// Runs the command the arguments ask for (handles(arguments) is true) and returns its exit
// code.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// What `glimso --help` prints: the whole command line.
QString helpText();

} // namespace InstanceCommands
} // namespace glimso
