#include "app/command_line.h"
#include "app/capture_command.h"
#include "app/desktop_integration.h"
#include "app/instance_channel.h"

#include "app/process_command.h"
#include "app/url_command.h"
#include "capture/saver.h"
#include "core/build_info.h"
#include "core/image.h"
#include "platform/desktop/qt_clipboard.h"
#include "settings/app_settings.h"
#include "settings/setting_entries.h"

#include <QImageReader>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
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
        "                          recapture, scroll; the running Glimso carries it\n"
        "                          out (one is started when none runs). A glimso:// URL\n"
        "                          alone does the same\n"
        "  open --dry-run URL      print what a glimso:// URL asks for, and do nothing\n"
        "  settings list           print every setting as KEY=VALUE\n"
        "  settings get KEY        print one setting\n"
        "  settings set KEY VALUE  change one setting; the value must fit the key's type\n"
        "  settings reset          restore the default settings (saved style presets,\n"
        "                          Recent Captures and launch at login are kept)\n"
        "  capture [--screen N | --window | --region X,Y,W,H | --last] [--delay S]\n"
        "          [-o FILE]       take a capture without picking and save it as a pick\n"
        "                          would be saved; prints the written path. The target is\n"
        "                          display N (0 is the first), the active window, a\n"
        "                          rectangle in points, or the last captured region;\n"
        "                          without one, the whole first display. --delay waits S\n"
        "                          whole seconds (0 to 60) first. -o FILE writes there\n"
        "                          instead of the save folder, in the format of its\n"
        "                          extension: .png, .jpg, .jpeg or .heic. The running\n"
        "                          Glimso takes it (one is started when none runs)\n"
        "  save IN [--app NAME]    save an image file as a capture would: into the save\n"
        "                          folder, named by the file-name template ({app} is NAME),\n"
        "                          in the chosen format; prints the written path. The tray\n"
        "                          app owns the clipboard: copying from the command line\n"
        "                          arrives with the application shell\n"
        "\n"
        "Options:\n"
        "  -h, --help              show this help\n"
        "  -v, --version           show the version\n"
        "  --install-desktop-integration\n"
        "                          add Glimso to your applications menu with its capture\n"
        "                          actions, and make it open glimso:// links\n"
        "\n"
        "Exit status: 0 on success, 1 when capturing or saving fails, 2 when the command\n"
        "or a value is refused.\n");
}

namespace {

int usage(QTextStream& err, const QString& message)
{
    err << "glimso: " << message << "\n" << "Try 'glimso --help'.\n";
    return exitUsage;
}

// Starts the tray app apart from this command. It must not keep our output open: a script
// reading it, as in $(glimso capture), would wait for the tray app to exit.
bool startInstance()
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

// Runs `send` until the running Glimso answers; starts one first when none does.
template <typename Send>
auto sendToInstance(const Send& send) -> decltype(send(0))
{
    if (auto answer = send(2000)) return answer;
    if (!startInstance()) return {};
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 10000) {
        if (auto answer = send(500)) return answer;
        QThread::msleep(100);
    }
    return {};
}

int openCommand(QStringList args, QTextStream& out, QTextStream& err)
{
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    if (args.size() != 1) return usage(err, QStringLiteral("open takes one URL"));
    const auto command = URLCommand::parse(QUrl(args.first()));
    if (!command) {
        err << "glimso: not a Glimso command: " << args.first() << "\n";
        return exitUsage;
    }
    if (dryRun) {
        out << command->describe() << "\n";
        return exitOk;
    }
    // The running Glimso carries the command out; start one when none runs.
    const QString url = args.first();
    if (sendToInstance([&](int timeoutMs) { return InstanceChannel::sendOpen(url, timeoutMs); }))
        return exitOk;
    err << "glimso: Glimso did not start\n";
    return exitFailure;
}

// The capture is taken by the running Glimso, which owns the clipboard the image is copied
// to; this process only waits for the outcome, so it stays light.
int captureCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const auto request = parseCaptureArguments(args, &error);
    if (!request) return usage(err, error);
    // The instance answers after the delay and the capture itself.
    const int replyTimeoutMs = (request->delaySeconds + 30) * 1000;
    const auto outcome = sendToInstance([&](int connectTimeoutMs) {
        return InstanceChannel::sendCapture(*request, connectTimeoutMs, replyTimeoutMs);
    });
    if (!outcome) {
        err << "glimso: Glimso did not start\n";
        return exitFailure;
    }
    if (!outcome->ok) {
        err << "glimso: " << (outcome->error.isEmpty() ? QStringLiteral("the capture failed") : outcome->error)
            << "\n";
        return exitFailure;
    }
    if (!outcome->path.isEmpty()) out << outcome->path << "\n";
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

int saveCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                const std::function<AppSettings&()>& settings)
{
    const QString wrongUse = QStringLiteral("save takes an image file and an optional --app NAME");
    QString input;
    std::optional<QString> app;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--app" && i + 1 < args.size()) app = args[++i];
        else if (input.isEmpty() && !args[i].startsWith(u"--")) input = args[i];
        else return usage(err, wrongUse);
    }
    if (input.isEmpty()) return usage(err, wrongUse);

    QImageReader reader(input);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        err << "glimso: not an image: " << input << " (" << reader.errorString() << ")\n";
        return exitUsage;
    }
    QtClipboard clipboard; // does nothing without the tray app's QGuiApplication
    const Saver::SaveResult result = Saver::save(toImageFormat(image), app, settings(), clipboard);
    if (!result.ok()) {
        err << "glimso: " << result.error().description() << "\n";
        return exitFailure;
    }
    if (result.value()) out << *result.value() << "\n";
    return exitOk;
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
    if (arguments.size() == 1 && command.startsWith(QStringLiteral("glimso:"), Qt::CaseInsensitive))
        return openCommand({command}, out, err);
    if (command == u"--install-desktop-integration" && rest.isEmpty()) {
        QString report, error;
        if (!DesktopIntegration::installForUser(QCoreApplication::applicationFilePath(), &report, &error)) {
            err << "glimso: " << error << "\n";
            return exitFailure;
        }
        out << report << "\n";
        return exitOk;
    }
    if (command == u"capture") return captureCommand(rest, out, err);
    if (command == u"settings") return settingsCommand(rest, out, err, settings);
    if (command == u"save") return saveCommand(rest, out, err, settings);
    if (command == u"process") return runProcessCommand(rest, out, err, settings());
    return usage(err, QStringLiteral("unknown command: ") + command);
}

} // namespace glimso::CommandLine
