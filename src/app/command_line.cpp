#include "app/command_line.h"

#include "app/url_command.h"
#include "core/build_info.h"
#include "settings/app_settings.h"
#include "settings/setting_entries.h"

#include <QUrl>

namespace glimso::CommandLine {

QString helpText()
{
    return QStringLiteral(
        "Usage: glimso [COMMAND]\n"
        "\n"
        "Without a command Glimso starts in the system tray.\n"
        "\n"
        "Commands:\n"
        "  open URL                run a glimso:// command: capture[?delay=N], text,\n"
        "                          recapture, scroll\n"
        "  open --dry-run URL      print what a glimso:// URL asks for, and do nothing\n"
        "  settings list           print every setting as KEY=VALUE\n"
        "  settings get KEY        print one setting\n"
        "  settings set KEY VALUE  change one setting; the value must fit the key's type\n"
        "  settings reset          restore the default settings (saved style presets,\n"
        "                          Recent Captures and launch at login are kept)\n"
        "\n"
        "Options:\n"
        "  -h, --help              show this help\n"
        "  -v, --version           show the version\n"
        "\n"
        "Exit status: 0 on success, 2 when the command or a value is refused.\n");
}

namespace {

int usage(QTextStream& err, const QString& message)
{
    err << "glimso: " << message << "\n" << "Try 'glimso --help'.\n";
    return exitUsage;
}

int openCommand(QStringList args, QTextStream& out, QTextStream& err)
{
    args.removeAll(QStringLiteral("--dry-run")); // running it arrives with the application shell
    if (args.size() != 1) return usage(err, QStringLiteral("open takes one URL"));
    const auto command = URLCommand::parse(QUrl(args.first()));
    if (!command) {
        err << "glimso: not a Glimso command: " << args.first() << "\n";
        return exitUsage;
    }
    out << command->describe() << "\n";
    return exitOk;
}

int settingsCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                    const std::function<AppSettings&()>& settings)
{
    const QString verb = args.value(0);
    if (verb == u"list" && args.size() == 1) {
        AppSettings& s = settings();
        for (const SettingEntry& e : SettingEntries::all()) out << e.key << "=" << e.get(s) << "\n";
        return exitOk;
    }
    if (verb == u"reset" && args.size() == 1) {
        settings().resetAll();
        return exitOk;
    }
    if ((verb == u"get" && args.size() == 2) || (verb == u"set" && args.size() == 3)) {
        const SettingEntry* entry = SettingEntries::find(args[1]);
        if (!entry) {
            err << "glimso: unknown setting: " << args[1] << "\n";
            return exitUsage;
        }
        if (verb == u"get") {
            out << entry->get(settings()) << "\n";
            return exitOk;
        }
        if (!entry->set(settings(), args[2])) {
            err << "glimso: " << entry->key << " takes " << entry->typeName << "; nothing was changed\n";
            return exitUsage;
        }
        return exitOk;
    }
    return usage(err, QStringLiteral("settings takes list, get KEY, set KEY VALUE or reset"));
}

} // namespace

std::optional<int> run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       const std::function<AppSettings&()>& settings)
{
    if (arguments.isEmpty()) return std::nullopt;
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"-h" || command == u"--help" || command == u"help") {
        out << helpText();
        return exitOk;
    }
    if (command == u"-v" || command == u"--version") {
        out << "Glimso " << build::version << " (" << build::buildNumber << ")\n";
        return exitOk;
    }
    if (command == u"open") return openCommand(rest, out, err);
    if (command == u"settings") return settingsCommand(rest, out, err, settings);
    return usage(err, QStringLiteral("unknown command: ") + command);
}

} // namespace glimso::CommandLine
