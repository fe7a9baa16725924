#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace glimso {

class AppSettings;

// The command line: `glimso --help` lists it. Runs the command given by the arguments
// (without the program name) and returns its exit code, or nothing when there is no
// command and Glimso should start in the tray. The light commands (--help, --version,
// open, capture) are InstanceCommands, which the `glimso` front runs without this.
namespace CommandLine {

inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// Says what was wrong with the command and where to look; returns exitUsage.
inline int usage(QTextStream& err, const QString& message)
{
    err << "glimso: " << message << "\n" << "Try 'glimso --help'.\n";
    return exitUsage;
}

// The text with its control characters written as escapes ("\x1b", "\r"), so that what a
// file holds can never steer the terminal it is printed to. Tabs stay.
QString printable(const QString& text);

std::optional<int> run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       const std::function<AppSettings&()>& settings);

} // namespace CommandLine
} // namespace glimso
