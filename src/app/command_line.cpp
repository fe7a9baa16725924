/*
 * Runs one command given on the command line and turns its result into an exit code. run() guards
 * against failed allocations and hands the arguments to runCommand, which tries the instance
 * commands first and then picks a handler by the first argument. The settings come as a function,
 * so they are opened only by a command that needs them, at the point where it calls that function.
 * Results go to `out` and messages to `err`, so that output can be piped without the messages
 * mixed in.
 */
#include "app/crash_report_command.h"
#include "app/feedback_command.h"
#include "core/regular_file.h"
#include "platform/desktop/xdg_mail_composer.h"
#include "app/command_line.h"
#include "app/deck_command.h"
#include "app/desktop_integration.h"
#include "app/history_command.h"
#include "app/instance_commands.h"
#include "app/process_command.h"
#include "app/recognition_languages.h"
#include "app/sensitive_command.h"
#include "app/text_command.h"
#include "app/stitch_command.h"
#include "capture/image_file.h"
#include "capture/saver.h"
#include "core/image.h"
#include "core/out_of_memory.h"
#include "platform/desktop/qt_clipboard.h"
#include "platform/tesseract/tesseract_recognizer.h"
#include "settings/app_settings.h"
#include "settings/setting_entries.h"
#include "steps/capture_history.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace glimso::CommandLine {

namespace {

// Says where an unreadable settings file was moved, once per command.
void reportMovedAside(const AppSettings& s, QTextStream& err)
{
    if (!s.d().movedAsideTo().isEmpty())
        err << "glimso: the settings file could not be read; it was moved to "
            << s.d().movedAsideTo() << " and the defaults are used\n";
}

// Runs `change` and reports a write that did not reach the settings file.
int writeOutcome(AppSettings& s, QTextStream& err, const std::function<void()>& change)
{
    // The setters report a failed write by a signal and not by a return value, so the signal is
    // watched while the change runs. Only the first reason is kept. A write that failed after
    // `change` has returned would not be seen here.
    QString failure;
    const auto watch = QObject::connect(&s, &AppSettings::writeFailed, [&](const QString& reason) {
        if (failure.isEmpty()) failure = reason;
    });
    change();
    // The lambda refers to the local `failure`, so the connection must be gone before this
    // function returns; the settings object lives on.
    QObject::disconnect(watch);
    if (failure.isEmpty()) return exitOk;
    err << "glimso: cannot write the settings file " << s.d().filePath() << ": " << failure << "\n";
    return exitFailure;
}

// Reading defaults in place of a file that is there but could not be read would mislead.
bool readable(const AppSettings& s, QTextStream& err)
{
    if (s.readError().isEmpty()) return true;
    err << "glimso: cannot read the settings file " << s.d().filePath() << ": " << s.readError() << "\n";
    return false;
}

// Each verb is accepted only with its exact number of arguments; anything else falls through to
// the usage message at the end. The settings are opened after that check, so a mistyped command
// does not touch the settings file.
int settingsCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                    const std::function<AppSettings&()>& settings)
{
    const QString verb = args.value(0);
    if (verb == u"list" && args.size() == 1) {
        AppSettings& s = settings();
        reportMovedAside(s, err);
        if (!readable(s, err)) return exitFailure;
        for (const SettingEntry& e : SettingEntries::all()) out << e.key << "=" << e.get(s) << "\n";
        return exitOk;
    }
    if (verb == u"reset" && args.size() == 1) {
        AppSettings& s = settings();
        reportMovedAside(s, err);
        return writeOutcome(s, err, [&] { s.resetAll(); });
    }
    if ((verb == u"get" && args.size() == 2) || (verb == u"set" && args.size() == 3)) {
        // The key is looked up before the settings are opened, so an unknown key ends here without
        // reading or moving the file.
        const SettingEntry* entry = SettingEntries::find(args[1]);
        if (!entry) {
            err << "glimso: unknown setting: " << args[1] << "\n";
            return exitUsage;
        }
        AppSettings& s = settings();
        reportMovedAside(s, err);
        if (verb == u"get") {
            if (!readable(s, err)) return exitFailure;
            out << entry->get(s) << "\n";
            return exitOk;
        }
        // Two results come out of one call: `accepted` says whether the entry took the value,
        // `written` whether the file took the change. A refused value is reported first and gives
        // exit code 2; a value that was accepted but not written gives 1.
        bool accepted = true;
        const int written = writeOutcome(s, err, [&] { accepted = entry->set(s, args[2]); });
        if (!accepted) {
            // The entry's `refusal` is optional and may have nothing to say about this value; the
            // line about what the key takes is printed in either case.
            const QString why = entry->refusal ? entry->refusal(args[2]) : QString();
            if (!why.isEmpty()) err << "glimso: " << entry->key << " refused: " << why << "\n";
            err << "glimso: " << entry->key << " takes " << entry->accepts << "; nothing was changed\n";
            return exitUsage;
        }
        return written;
    }
    return usage(err, QStringLiteral("settings takes list, get KEY, set KEY VALUE, reset or open [TAB]"));
}

int saveCommand(const QStringList& args, QTextStream& out, QTextStream& err,
                const std::function<AppSettings&()>& settings)
{
    const QString wrongUse = QStringLiteral("save takes an image file and an optional --app NAME");
    QString input;
    std::optional<QString> app;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // "--app" counts as the option only when a value follows, and the value is taken as it is,
        // even with leading dashes. A final "--app", an unknown option or a second file ends in
        // the usage message. If "--app" is repeated, the last name wins.
        if (args[i] == u"--app" && i + 1 < args.size()) app = args[++i];
        else if (input.isEmpty() && !args[i].startsWith(u"--")) input = args[i];
        else return usage(err, wrongUse);
    }
    if (input.isEmpty()) return usage(err, wrongUse);

    const ImageFile::Read read = ImageFile::read(input);
    if (!read.ok()) {
        err << "glimso: " << read.message(input) << "\n";
        // Running out of memory is not the caller's mistake, so it gives 1; the other reasons an
        // image cannot be read count as a wrong argument and give 2.
        return read.problem == ImageFile::Problem::noMemory ? exitFailure : exitUsage;
    }
    QtClipboard clipboard; // does nothing without the tray app's QGuiApplication
    const Saver::SaveResult result = Saver::save(read.image, app, settings(), clipboard);
    if (!result.ok()) {
        err << "glimso: " << result.error().description() << "\n";
        return exitFailure;
    }
    // A successful save need not have a path to report; then nothing is printed and the exit code
    // is still 0.
    if (result.value()) out << *result.value() << "\n";
    return exitOk;
}

} // namespace

// Line breaks are escaped too, so a caller with several lines must split them first and print the
// breaks itself.
QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Kept are tab, printable ASCII and what lies above the C1 controls. 0x7f to 0x9f are
        // escaped because some terminals obey them like escape sequences: 0x9b alone can begin
        // one. The halves of a surrogate pair pass unchanged, so characters outside the basic
        // plane stay whole.
        if (u == u'\t' || (u >= 0x20 && u < 0x7f) || (u > 0x9f && c.category() != QChar::Other_Control)) {
            shown += c;
        } else if (u == u'\r') {
            shown += QLatin1String("\\r");
        } else if (u == u'\n') {
            shown += QLatin1String("\\n");
        } else {
            // Two hexadecimal digits, padded with a zero: the bell, 7, becomes "\x07" and escape,
            // 27, becomes "\x1b".
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

namespace {

// Needs at least one argument, since first() on an empty list is not allowed; run() returns before
// this for an empty one.
std::optional<int> runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                              const std::function<AppSettings&()>& settings)
{
    if (InstanceCommands::handles(arguments)) return InstanceCommands::run(arguments, out, err);
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"--install-desktop-integration" && rest.isEmpty()) {
        QString report, error;
        if (!DesktopIntegration::installForUser(QCoreApplication::applicationFilePath(), &report, &error)) {
            err << "glimso: " << error << "\n";
            return exitFailure;
        }
        out << report << "\n";
        return exitOk;
    }
    if (command == u"settings") return settingsCommand(rest, out, err, settings);
    if (command == u"save") return saveCommand(rest, out, err, settings);
    if (command == u"deck") return runDeckCommand(rest, out, err);
    if (command == u"history") return runHistoryCommand(rest, out, err, CaptureHistory::folder());
    if (command == u"process") return runProcessCommand(rest, out, err, settings());
    if (command == u"crash-report") return runCrashReportCommand(rest, out, err);
    if (command == u"feedback") {
        XdgMailComposer mail;
        return runFeedbackCommand(rest, out, err, mail);
    }
    if (command == u"stitch") return runStitchCommand(rest, out, err, settings().lossyQuality());
    if (command == u"text") {
        // This command's own engine, whatever the display, in the languages of the setting.
        TesseractRecognizer::Options options;
        options.languages = recognitionLanguages(settings());
        TesseractRecognizer recognizer(options);
        return runTextCommand(rest, out, err, recognizer);
    }
    if (command == u"sensitive") {
        // Standard input is opened here and passed as a file, so the command itself reads from
        // whatever device it is given.
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "glimso: cannot read standard input\n";
            return exitFailure;
        }
        return runSensitiveCommand(rest, in, out, err);
    }
    return usage(err, QStringLiteral("unknown command: ") + command);
}

// What a command was doing, for "Not enough memory to ...".
QString jobOf(const QString& command)
{
    static const QHash<QString, QString> jobs = {
        {QStringLiteral("save"), QStringLiteral("save the image")},
        {QStringLiteral("process"), QStringLiteral("process the image")},
        {QStringLiteral("stitch"), QStringLiteral("join the frames")},
        {QStringLiteral("text"), QStringLiteral("recognize the text")},
        {QStringLiteral("deck"), QStringLiteral("write the deck")},
    };
    // Commands without an entry fall back to their own name, as in "Not enough memory to run
    // settings".
    return jobs.value(command, QStringLiteral("run ") + command);
}

} // namespace

std::optional<int> run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                       const std::function<AppSettings&()>& settings)
{
    if (arguments.isEmpty()) return std::nullopt;
    // The guard reports only whether the work finished within memory, so the exit code comes out
    // through this captured variable.
    std::optional<int> code;
    // An allocation that fails ends the command with a message, not with an abort.
    if (!finishesWithinMemory([&] { code = runCommand(arguments, out, err, settings); })) {
        err << "glimso: Not enough memory to " << jobOf(arguments.first()) << "\n";
        return exitFailure;
    }
    return code;
}

} // namespace glimso::CommandLine
