#pragma once

#include "app/command_line.h"
#include "settings/app_settings.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace glimso::test {

// What one command-line run printed and returned.
struct CommandOutcome {
    std::optional<int> code; // nothing: the tray application would start
    QString out, err;
};

inline CommandOutcome runCommand(AppSettings& settings, const QStringList& args)
{
    CommandOutcome r;
    QTextStream out(&r.out), err(&r.err);
    r.code = CommandLine::run(args, out, err, [&]() -> AppSettings& { return settings; });
    return r;
}

} // namespace glimso::test
