#include "app/application.h"

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "app/front.h"
#include "app/instance_channel.h"
#include "app/instance_lock.h"
#include "app/private_folder.h"
#include "app/quit_signals.h"
#include "app/recognition_languages.h"
#include "app/text_command.h"
#include "app/translations.h"
#include "core/frame_buffers.h"
#include "diagnostics/app_log.h"
#include "diagnostics/crash_handler.h"
#include "platform/platform.h"
#include "settings/app_settings.h"

#include <QTimer>
#include <QApplication>
#include <QThreadPool>
#include <QLocale>
#include <QTextStream>

#include <malloc.h>

namespace glimso {

int runApplication(int argc, char** argv)
{
    if (argc > 1) {
        // Commands never need a display.
        QCoreApplication app(argc, argv);
        setApplicationIdentity();
        QTextStream out(stdout), err(stderr);
        const auto code = CommandLine::run(app.arguments().mid(1), out, err, []() -> AppSettings& {
            AppSettings& settings = AppSettings::shared();
            // Files the command names take the default of the interface's language, as the
            // tray app's do; what it prints stays English.
            static const bool once = [&settings] {
                settings.setDefaultFileNameTemplate(Translations::defaultFileNameTemplate(Translations::languageFor(
                    settings.launchLanguage(), QLocale::system().uiLanguages())));
                return true;
            }();
            (void)once;
            return settings;
        });
        return code.value_or(CommandLine::exitOk);
    }

    // Images of a megabyte and more get mappings of their own, given back the moment they
    // are freed. Left to itself glibc raises this threshold after the first big free, and
    // later frames then pile up on the heap, which it cannot return while anything above
    // them lives: a tray app that sat at hundreds of megabytes between captures.
    mallopt(M_MMAP_THRESHOLD, int(FrameBuffers::kMinimumBytes));

    QApplication app(argc, argv);
    setApplicationIdentity();
    app.setQuitOnLastWindowClosed(false);
    // Before anything else: a signal from here on ends Glimso cleanly.
    QuitSignals quitSignals;

    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    if (!folder.ok()) {
        // Without a folder of our own neither the one-Glimso rule nor the commands can be
        // trusted: refuse, and say where the fault is.
        QTextStream(stderr) << "glimso: no private folder for Glimso's command channel: " << folder.error << "\n";
        AppLog::info(QStringLiteral("app"), QStringLiteral("no private runtime folder: ") + folder.error);
        return CommandLine::exitFailure;
    }
    InstanceLock lock(folder.path);
    QString why;
    switch (lock.acquire(&why)) {
    case InstanceLock::Outcome::acquired: break;
    case InstanceLock::Outcome::heldElsewhere:
        QTextStream(stderr) << "glimso: Glimso is already running\n";
        return CommandLine::exitOk;
    case InstanceLock::Outcome::failed:
        QTextStream(stderr) << "glimso: " << why << "\n";
        return CommandLine::exitFailure;
    }

    // The resident alone records its crashes; the last run's record becomes its report.
    const QString crashFolder = CrashHandler::reportFolder();
    if (CrashHandler::collect(crashFolder, CrashHandler::identity()))
        AppLog::info(QStringLiteral("app"), QStringLiteral("the last run crashed; its report is written"));
    if (!CrashHandler::arm(crashFolder))
        AppLog::info(QStringLiteral("app"), QStringLiteral("crashes of this run will not be recorded"));

    AppSettings& settings = AppSettings::shared();
    // Before any window, menu or notice: they take their texts as they are made.
    Translations::install(app, Translations::languageFor(settings.launchLanguage(),
                                                         QLocale::system().uiLanguages()));

    InstanceServer instance;
    const bool listening = instance.listen(folder.path, &why);
    lock.setStatus(listening ? QByteArray(InstanceStatus::listening)
                             : InstanceStatus::noChannelPrefix + why.toUtf8());

    const auto platform = Platform::create();
    AppLog::info(QStringLiteral("app"), QStringLiteral("platform ") + platform->name);
    AppDelegate delegate(*platform, settings);
    // Text recognition reads the languages of the setting, also after a change.
    if (platform->textRecognizer) {
        platform->textRecognizer->setLanguages(recognitionLanguages(settings));
        QObject::connect(&settings, &AppSettings::changed, &instance, [&settings, &platform](const QString& name) {
            if (name == u"textLanguages" || name == u"language")
                platform->textRecognizer->setLanguages(recognitionLanguages(settings));
        });
    }
    // A command that changed a setting has returned before the next one asks anything.
    instance.beforeRequest = [&delegate] { delegate.takeInSettingsChanges(); };
    instance.onOpen = [&delegate](const QString& url) { delegate.openURLs({url}); };
    instance.onCapture = [&delegate](const DirectCapture& request, InstanceServer::CaptureReply reply) {
        delegate.captureDirect(request, std::move(reply));
    };
    instance.onCaptureCallerGone = [&delegate] { delegate.dropCapturesWithoutCaller(); };
    instance.onSteps = [&delegate](const StepsRequest& request) { return delegate.runSteps(request); };
    instance.onEdit = [&delegate](const QString& path) { return delegate.runEdit(path); };
    instance.onPin = [&delegate](const QString& path) { return delegate.runPin(path); };
    instance.onSettings = [&delegate](const QString& name) {
        const std::optional<SettingsTab> tab = SettingsTabs::fromName(name);
        if (tab) delegate.showSettings(*tab);
        return tab.has_value();
    };
    instance.onText = [&platform, &instance](const QStringList& arguments, auto reply) {
        if (!platform->textRecognizer) {
            reply(TextReply{CommandLine::exitFailure, QString(), QStringLiteral("glimso: text recognition is not available\n")});
            return;
        }
        runTextCommandInBackground(arguments, *platform->textRecognizer, &instance, std::move(reply));
    };
    instance.onQuit = [&delegate] { QTimer::singleShot(0, &delegate, [&delegate] { delegate.quit(); }); };
    QObject::connect(&delegate, &AppDelegate::quitStarted, &instance, &InstanceServer::close);
    quitSignals.onSignal = [&delegate](int signal) {
        AppLog::info(QStringLiteral("app"), QStringLiteral("signal %1").arg(signal));
        delegate.quit();
    };
    delegate.applicationDidFinishLaunching();
    if (!listening) {
        AppLog::info(QStringLiteral("app"), QStringLiteral("no command channel: ") + why);
        delegate.showNotice(QCoreApplication::translate(
                                "Application",
                                "Glimso cannot receive commands from other programs (%1). Shortcuts "
                                "and the tray menu still work.")
                                .arg(why));
    }
    const int status = app.exec();
    // A text recognition for another process may still run with the platform's recognizer.
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

} // namespace glimso
