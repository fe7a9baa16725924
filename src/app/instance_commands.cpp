/*
 * Carries out the command-line verbs that need a running Glimso, plus help and version, and turns
 * each result into printed text and an exit status. A caller can ask handles() whether the
 * arguments belong here, and run() then picks the command function. Each command checks its
 * arguments in this process first, so a usage mistake is refused before anything is sent or
 * started. The request then goes over InstanceChannel, either through sendToInstance, which
 * launches a Glimso when none holds the instance lock, or directly for quit, steps stop and steps
 * status, which have nothing to act on without one. Results go to `out` and complaints to `err`,
 * so a script capturing standard output sees only results.
 */
#include "app/instance_commands.h"

#include "app/capture_command.h"
#include "app/command_line.h"
#include "app/edit_command.h"
#include "app/instance_channel.h"
#include "app/instance_lock.h"
#include "app/private_folder.h"
#include "app/steps_command.h"
#include "app/url_command.h"
#include "core/build_info.h"
#include "core/regular_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <signal.h>

namespace glimso::InstanceCommands {

using CommandLine::exitFailure;
using CommandLine::exitOk;
using CommandLine::exitUsage;
using CommandLine::usage;

// Covers the whole program, so it also describes commands that handles() turns down, such as save,
// deck and history. A change to a command's options or exit status in this file has to be repeated
// here by hand, because nothing ties the text to the parsing.
QString helpText()
{
    // The adjacent literals are joined into one string at compile time, so each line needs its own
    // \n. Wrapped descriptions are aligned with spaces by hand.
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
        "                          and range (a refusal says what the key takes)\n"
        "  settings reset          restore the default settings (saved style presets,\n"
        "                          Recent Captures and launch at login are kept)\n"
        "  settings open [general|output|style]\n"
        "                          show the settings window of the running Glimso at\n"
        "                          that tab (general when none is given); one is\n"
        "                          started when none runs. A running Glimso takes in\n"
        "                          changes made with settings set at once\n"
        "  capture [--screen N | --window | --region X,Y,W,H | --last] [--scroll]\n"
        "          [--delay S] [-o FILE]\n"
        "                          take a capture without picking and save it as a pick\n"
        "                          would be saved; prints the written path. The target is\n"
        "                          display N (0 is the first), the active window, a\n"
        "                          rectangle in points, or the last captured region;\n"
        "                          without one, the whole first display. --delay waits S\n"
        "                          whole seconds (0 to 60) first. -o FILE writes there\n"
        "                          instead of the save folder, in the format of its\n"
        "                          extension: .png, .jpg, .jpeg or .heic. The running\n"
        "                          Glimso takes it (one is started when none runs).\n"
        "                          --scroll, with --region or --window: a scrolling\n"
        "                          capture of that area (40 x 80 points at least); Esc\n"
        "                          stops it and the frames so far are saved\n"
        "  save IN [--app NAME]    save an image file as a capture would: into the save\n"
        "                          folder, named by the file-name template ({app} is NAME),\n"
        "                          in the chosen format; prints the written path. The tray\n"
        "                          app owns the clipboard: copying from the command line\n"
        "                          arrives with the application shell\n"
        "  edit FILE               open the editor on a PNG, JPEG or HEIC file in the\n"
        "                          running Glimso (one is started when none runs); Save\n"
        "                          writes the marked-up image over the file\n"
        "  pin FILE                show a PNG, JPEG or HEIC file in the running Glimso\n"
        "                          (one is started when none runs) in a borderless\n"
        "                          window above the others, at 100 %: drag moves it,\n"
        "                          the wheel zooms, Ctrl+C copies, Esc or a double\n"
        "                          click closes it\n"
        "  steps start             start recording steps: every capture from now on is\n"
        "                          saved as the next step (Step 01.png, ...) in a new\n"
        "                          folder in the save folder; prints the folder\n"
        "  steps stop [--export | --keep]\n"
        "                          end the recording. Without an option the running\n"
        "                          Glimso asks what to do; --export writes the\n"
        "                          PowerPoint deck into the folder and prints its path,\n"
        "                          --keep keeps the step images and prints the folder\n"
        "  steps status            print whether steps are being recorded, how many and\n"
        "                          where\n"
        "  deck IMAGE... -o DECK.pptx [--title TEXT]\n"
        "                          write a PowerPoint deck with one slide per PNG image,\n"
        "                          in order; the title defaults to the deck's name\n"
        "  history [--json]        list the recent captures, newest first: date and file\n"
        "  process IN -o OUT [--scale S] [--capture-rect X,Y,W,H] [--focus X,Y,W,H]\n"
        "                          run the capture pipeline (redaction, spotlight,\n"
        "                          highlight, device frame, style, output size) with the\n"
        "                          current settings on an image file; OUT's extension\n"
        "                          picks PNG, JPEG or HEIC. S is pixels per point (1);\n"
        "                          the rectangles are in points\n"
        "  text IMAGE [--at X,Y] [--json]\n"
        "                          print the text recognized in an image file (Tesseract,\n"
        "                          on this computer), laid out in rows; --at prints only\n"
        "                          the paragraph under that pixel (all the text when the\n"
        "                          pixel is on no line); --json prints the lines with\n"
        "                          their pixel rectangles. The languages read are the\n"
        "                          textLanguages setting's: auto (the default) is your\n"
        "                          language where Tesseract has its data, and English.\n"
        "                          A running Glimso reads it with its started engines\n"
        "  sensitive               read lines on standard input and print for each one a\n"
        "                          JSON array of the e-mail addresses, phone numbers and\n"
        "                          API keys in it: {\"kind\",\"location\",\"length\"},\n"
        "                          counted in UTF-16 code units\n"
        "  stitch FRAME... -o OUT [--expected N]\n"
        "                          join frames of a scrolled page as a scrolling capture\n"
        "                          does: prints the offset of each frame below the one\n"
        "                          before it, a line each, and writes the joined image.\n"
        "                          N is the offset to prefer among equally good ones.\n"
        "                          Exit 1 when the first two frames do not match, 2 for\n"
        "                          unreadable frames or frames of different widths\n"
        "  quit                    end the running Glimso, as the tray's Quit does (where\n"
        "                          the desktop shows no tray, this is the way out)\n"
        "  crash-report FILE       print the crash section a problem report would hold for\n"
        "                          that .ips crash report; exit 1 when it is not one\n"
        "  feedback problem|suggestion [--print]\n"
        "                          open an e-mail draft of a problem report or a feature\n"
        "                          suggestion to the developers (xdg-email, else a mailto:\n"
        "                          link); --print writes its subject and body instead\n"
        "\n"
        "Options:\n"
        "  -h, --help              show this help\n"
        "  -v, --version           show the version\n"
        "  --install-desktop-integration\n"
        "                          add Glimso to your applications menu with its capture\n"
        "                          actions, and make it open glimso:// links\n"
        "\n"
        "Exit status: 0 on success, 1 when capturing, saving, recognizing text, or reading\n"
        "or writing the settings file fails, 2 when the command or a value is refused.\n");
}

namespace {

// The bare word "help" counts as well, whereas the version is recognized only by its two options.
bool isHelp(const QString& command)
{
    return command == u"-h" || command == u"--help" || command == u"help";
}

bool isVersion(const QString& command) { return command == u"-v" || command == u"--version"; }

// `glimso glimso://capture`, as a browser or the desktop entry opens a link.
bool isLoneURL(const QStringList& arguments)
{
    // The prefix stops at the colon, without slashes, and ignores case because URL schemes do. So
    // "GLIMSO:capture" also gets as far as openCommand, where URLCommand::parse decides whether it
    // is valid. With a second argument this is no longer a lone URL, and run() reports an unknown
    // command.
    return arguments.size() == 1 && arguments.first().startsWith(QStringLiteral("glimso:"), Qt::CaseInsensitive);
}

// Starts the tray app apart from this command. It must not keep our output open: a script
// reading it, as in $(glimso capture), would wait for the tray app to exit.
std::optional<qint64> startInstance()
{
    QProcess process;
    // The same executable is launched without arguments, which is how the tray app starts.
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    // Success here only means that the process was launched, not that it took the lock or listens
    // yet. The pid is returned so that sendToInstance can notice when the new process ends early.
    if (!process.startDetached(&pid)) return std::nullopt;
    return pid;
}

// Signal 0 delivers nothing and only checks that the pid exists. EPERM still means that it exists
// but may not be signalled by this user; any other error counts as gone. errno is read only after
// kill has failed, so it belongs to this call.
bool processRuns(qint64 pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// Runs `send` until the running Glimso answers, starting one when none runs. The instance
// lock tells a Glimso that is starting, busy or without a channel from an absent one, so a
// second Glimso is never started beside a first. Nothing, with `error` set (saying `what`
// was waited for), when no answer comes.
template <typename Send>
auto sendToInstance(const Send& send, const QString& what, QString* error) -> decltype(send(0))
{
    // The lock status is looked up in this folder, so without it there is no telling whether a
    // Glimso runs, and none is started.
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    if (!folder.ok()) {
        *error = QStringLiteral("no private folder for talking to Glimso: ") + folder.error;
        return {};
    }
    // `total` includes the first attempt below and is used for the messages; `waited` starts after
    // it, so the loop gets its full 10 seconds however long that attempt took.
    QElapsedTimer total;
    total.start();
    // The usual case, an instance already listening, ends here without a look at the lock. `send`
    // must return something that tests true once an instance has answered and whose empty value
    // means no answer: a bool or an optional. An optional holding a failed reply tests true as
    // well, so a request that was taken and then failed is handed back rather than sent a second
    // time.
    if (auto answer = send(2000)) return answer;
    std::optional<qint64> started;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        const std::optional<QByteArray> status = InstanceLock::holderStatus(folder.path);
        // The holder has published that it has no channel, so further tries could not succeed.
        // What follows the prefix in the status is the reason, and it is passed on to the user.
        if (status && status->startsWith(InstanceStatus::noChannelPrefix)) {
            *error = QStringLiteral("Glimso is running but cannot receive commands: ")
                + QString::fromUtf8(status->mid(qstrlen(InstanceStatus::noChannelPrefix)));
            return {};
        }
        // No status means that nobody holds the lock. Either nothing has been started yet, or the
        // process started here has not reached the lock; in the second case the loop goes on
        // waiting only while that process is alive.
        if (!status) {
            if (started && !processRuns(*started)) {
                *error = QStringLiteral("Glimso did not start");
                return {};
            }
            // The assignment inside the condition is deliberate: `started` keeps the pid, so later
            // rounds skip the launch and one call starts at most one Glimso.
            if (!started && !(started = startInstance())) {
                *error = QStringLiteral("Glimso could not be started");
                return {};
            }
        }
        // Tried in each round, also while the lock is held, since a holder may not be listening
        // yet or may be busy. The timeout is shorter than the first one so that the lock and the
        // new process are looked at again soon.
        if (auto answer = send(500)) return answer;
        // Keeps the loop from spinning when `send` comes back at once.
        QThread::msleep(100);
    }
    *error = started ? QStringLiteral("Glimso did not start in %1 s while waiting for %2")
                           .arg((total.elapsed() + 500) / 1000)
                           .arg(what)
                     : QStringLiteral("the running Glimso did not answer in %1 s while waiting for %2")
                           .arg((total.elapsed() + 500) / 1000)
                           .arg(what);
    return {};
}

// Also serves a lone glimso: URL, which run() passes on as if "open" had been typed before it.
int openCommand(QStringList args, QTextStream& out, QTextStream& err)
{
    // Takes the option out wherever it stands, even when repeated, so the count that follows sees
    // only what should be the URL.
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    if (args.size() != 1) return usage(err, QStringLiteral("open takes one URL"));
    const auto command = URLCommand::parse(QUrl(args.first()));
    if (!command) {
        err << "glimso: not a Glimso command: " << args.first() << "\n";
        return exitUsage;
    }
    // The running Glimso reads no more than this; say so now rather than after a wait.
    const QString url = args.first();
    // Encoding the request and parsing it back applies the channel's own rules on length and
    // characters instead of a copy of them. The limit is in bytes of the encoded line: 4096 less 6
    // gives the 4090 named in the message. The check comes before the dry run, so a dry run
    // refuses the same URLs as a real one.
    if (!InstanceChannel::parseRequest(InstanceChannel::request(url)))
        return usage(err, QStringLiteral("the URL is too long (%1 bytes at most) or holds control characters")
                              .arg(InstanceChannel::kMaxOpenLine - 6));
    if (dryRun) {
        out << command->describe() << "\n";
        return exitOk;
    }
    QString error;
    // sendOpen returns a bool, so success means that the instance took the URL. It says nothing
    // about how the capture or other action it asks for turned out.
    if (sendToInstance([&](int timeoutMs) { return InstanceChannel::sendOpen(url, timeoutMs); },
                       QStringLiteral("the URL to be taken"), &error))
        return exitOk;
    err << "glimso: " << error << "\n";
    return exitFailure;
}

// The capture is taken by the running Glimso, which owns the clipboard the image is copied
// to; this process only waits for the outcome, so it stays light.
int captureCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const auto request = parseCaptureArguments(args, &error);
    if (!request) return usage(err, error);
    // Measured on the encoded line, in bytes, because that is what the instance limits; a path
    // with non-ASCII characters takes more bytes than it has characters.
    if (InstanceChannel::captureRequest(*request).size() > InstanceChannel::kMaxCaptureLine)
        return usage(err, QStringLiteral("the output path is too long"));
    // The instance says "wait" while the capture is queued or runs; this only bounds a
    // capture that never ends.
    const int replyTimeoutMs = (request->delaySeconds + 15 * 60) * 1000;
    // Goes to `err` so that a script reading the path from standard output does not pick it up,
    // and is flushed because the command goes on blocking afterwards; otherwise the text might
    // appear only at the end.
    const auto notice = [&err](const QString& text) {
        err << "glimso: " << text << "\n";
        err.flush();
    };
    // Only the connect timeout varies between attempts, 2000 ms and then 500 ms. The reply timeout
    // stays the same and starts to matter once an instance has taken the request.
    const auto outcome = sendToInstance(
        [&](int connectTimeoutMs) {
            return InstanceChannel::sendCapture(*request, connectTimeoutMs, replyTimeoutMs, notice);
        },
        QStringLiteral("the capture"), &error);
    // No outcome means that no instance took the request, and `error` says why. An outcome that is
    // not ok, handled next, comes from a request that was taken. Both exit with 1.
    if (!outcome) {
        err << "glimso: " << error << "\n";
        return exitFailure;
    }
    if (!outcome->ok) {
        err << "glimso: " << (outcome->error.isEmpty() ? QStringLiteral("the capture failed") : outcome->error)
            << "\n";
        return exitFailure;
    }
    // A successful outcome may come without a path; then nothing is printed, not even an empty
    // line, and the status is still 0.
    if (!outcome->path.isEmpty()) out << outcome->path << "\n";
    return exitOk;
}

// Steps are recorded by the running Glimso, whose captures become the steps. Only "start"
// starts one: without a Glimso nothing is being recorded.
int stepsCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const auto request = parseStepsArguments(args, &error);
    if (!request) return usage(err, error);
    const auto send = [&](int connectTimeoutMs) { return InstanceChannel::sendSteps(*request, connectTimeoutMs); };
    std::optional<StepsReply> reply;
    // Stop and status make a single attempt of 2 seconds and never launch anything, since a fresh
    // Glimso would have no recording to end or report.
    if (request->action == StepsRequest::Action::start) {
        reply = sendToInstance(send, QStringLiteral("the step recording to start"), &error);
    } else {
        reply = send(2000);
        // The order of these two lines matters. An unanswered status request becomes a default
        // reply, an ordinary answer rather than an error; what is still empty after that is a
        // stop, which fails. Swapped, status would fail too.
        if (!reply && request->action == StepsRequest::Action::status) reply = StepsReply{};
        if (!reply) reply = StepsReply::failed(QStringLiteral("no step recording is under way"));
    }
    // Only a start can still be without a reply here, and sendToInstance has then filled in
    // `error`.
    if (!reply) {
        err << "glimso: " << error << "\n";
        return exitFailure;
    }
    return printStepsReply(*request, *reply, out, err);
}

// The editor and a pin are windows of the running Glimso, which also owns the clipboard
// that their Copy writes to. The file is checked here first, so a wrong argument fails at once.
int imageWindowCommand(const QString& verb, const QStringList& args, QTextStream& err)
{
    if (args.size() != 1) return usage(err, verb + QStringLiteral(" takes one image file"));
    const QFileInfo info(args.first());
    // The first bytes are enough for looksLikeEditableImage, so a large file is not loaded here.
    // Whether the image really decodes is found out by the instance, whose reply can still say
    // notImage.
    const RegularFile::Read head = RegularFile::read(info.absoluteFilePath(), 16);
    if (!head) {
        err << "glimso: cannot read " << args.first() << ": " << head.error << "\n";
        return exitUsage;
    }
    if (!looksLikeEditableImage(*head.bytes)) {
        err << "glimso: not an image: " << args.first() << "\n";
        return exitUsage;
    }
    // The instance has its own working directory, so a relative path such as shot.png could name
    // another file there.
    const QString path = info.absoluteFilePath();
    const bool pin = verb == u"pin";
    // The edit line stands in for both verbs: the two requests carry the same path, and "edit" is
    // the longer word, so a path that fits here fits a pin request too.
    if (InstanceChannel::editRequest(path).size() > InstanceChannel::kMaxCaptureLine)
        return usage(err, QStringLiteral("the path is too long"));
    QString error;
    const auto reply = sendToInstance(
        [&](int connectTimeoutMs) {
            return pin ? InstanceChannel::sendPin(path, connectTimeoutMs) : InstanceChannel::sendEdit(path, connectTimeoutMs);
        },
        pin ? QStringLiteral("the image to be pinned") : QStringLiteral("the editor to open"), &error);
    if (!reply) {
        err << "glimso: " << error << "\n";
        return exitFailure;
    }
    if (!reply->ok) {
        err << "glimso: " << reply->error << "\n";
        // A file that the instance finds not to be an image gives 2, the same status as the local
        // check above, so scripts need not care which side noticed. Other refusals give 1.
        return reply->notImage ? exitUsage : exitFailure;
    }
    return exitOk;
}

// The window belongs to the running Glimso; the tab is checked here first, so a wrong
// argument fails at once without starting anything.
int settingsOpenCommand(const QStringList& args, QTextStream& err)
{
    // The first entry doubles as the default tab. A new tab has to be added here, in the message
    // below and in the help text, and the instance must know it as well.
    static const QStringList tabs = {QStringLiteral("general"), QStringLiteral("output"), QStringLiteral("style")};
    if (args.size() > 1 || (args.size() == 1 && !tabs.contains(args.first())))
        return usage(err, QStringLiteral("settings open takes one of general, output or style"));
    // Without an argument, value() falls back to the first entry, so "settings open" asks for
    // "general".
    const QString tab = args.value(0, tabs.first());
    QString error;
    const auto reply = sendToInstance(
        [&](int connectTimeoutMs) { return InstanceChannel::sendSettings(tab, connectTimeoutMs); },
        QStringLiteral("the settings window"), &error);
    if (!reply) {
        err << "glimso: " << error << "\n";
        return exitFailure;
    }
    // The instance answered but did not show the window, for example because it does not know the
    // tab; its own error text is printed.
    if (!reply->shown) {
        err << "glimso: " << reply->error << "\n";
        return exitFailure;
    }
    return exitOk;
}

// Ends the running Glimso, as the tray's Quit does; a desktop without a tray has no other
// way but a signal. Nothing is started to be ended.
int quitCommand(const QStringList& args, QTextStream& err)
{
    if (!args.isEmpty()) return usage(err, QStringLiteral("quit takes no arguments"));
    // Calls the channel directly, since sendToInstance would launch a Glimso just to end it. The
    // answer comes once quitting has begun, so the process may still be running for a moment after
    // this command returns.
    if (InstanceChannel::sendQuit(2000)) return exitOk;
    err << "glimso: Glimso is not running\n";
    return exitFailure;
}

// value() gives an empty string past the end of the list, so short argument lists need no size
// check. Only the pair "settings open" matches; the other settings commands are not taken here.
bool isSettingsOpen(const QStringList& arguments)
{
    return arguments.value(0) == u"settings" && arguments.value(1) == u"open";
}

} // namespace

// Has to name the same commands as run(): one missing here is not claimed, and one missing there
// ends as an unknown command. An empty argument list gives false, which leaves a plain start
// without a command to the caller.
bool handles(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    return isHelp(command) || isVersion(command) || command == u"open" || command == u"capture" || command == u"steps" || command == u"edit" || command == u"pin" ||
           command == u"quit" || isSettingsOpen(arguments) || isLoneURL(arguments);
}

// Returns the exit status for the process. An empty list is harmless, as value(0) and mid(1) then
// give empty results and the call ends in the usage error at the bottom.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (isHelp(command)) {
        out << helpText();
        return exitOk;
    }
    if (isVersion(command)) {
        out << "Glimso " << build::version << " (" << build::buildNumber << ")\n";
        return exitOk;
    }
    if (command == u"open") return openCommand(rest, out, err);
    if (command == u"capture") return captureCommand(rest, out, err);
    if (command == u"steps") return stepsCommand(rest, out, err);
    if (command == u"edit" || command == u"pin") return imageWindowCommand(command, rest, err);
    if (command == u"quit") return quitCommand(rest, err);
    // Two words make up this command, so the tab starts at index 2 and `rest`, which still holds
    // "open", cannot be used.
    if (isSettingsOpen(arguments)) return settingsOpenCommand(arguments.mid(2), err);
    // Passes `arguments` whole, because here the first argument is the URL itself and `rest` is
    // empty.
    if (isLoneURL(arguments)) return openCommand(arguments, out, err);
    return usage(err, QStringLiteral("unknown command: ") + command);
}

} // namespace glimso::InstanceCommands
