#include "app/application.h"

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "app/front.h"
#include "app/instance_channel.h"
#include "diagnostics/app_log.h"
#include "platform/platform.h"
#include "settings/app_settings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace glimso {

namespace {

// The first "AppleLanguages" entry picks the translation; none means the system's.
void installTranslations(QCoreApplication& app, const AppSettings& settings)
{
    const QStringList languages =
        settings.d().stringArrayValue(SettingsKeys::language).value_or(QStringList{});
    const QLocale locale = languages.isEmpty() ? QLocale::system()
                                               : QLocale(QString(languages.first()).replace(u'-', u'_'));
    if (!languages.isEmpty()) QLocale::setDefault(locale);
    for (const auto& [name, folder] :
         {std::pair{QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
          std::pair{QStringLiteral("glimso"), QStringLiteral(":/i18n")}}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, name, QStringLiteral("_"), folder))
            app.installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

int runApplication(int argc, char** argv)
{
    if (argc > 1) {
        // Commands never need a display.
        QCoreApplication app(argc, argv);
        setApplicationIdentity();
        QTextStream out(stdout), err(stderr);
        const auto code = CommandLine::run(app.arguments().mid(1), out, err,
                                           []() -> AppSettings& { return AppSettings::shared(); });
        return code.value_or(CommandLine::exitOk);
    }

    QApplication app(argc, argv);
    setApplicationIdentity();
    app.setQuitOnLastWindowClosed(false);
    AppSettings& settings = AppSettings::shared();
    installTranslations(app, settings);

    InstanceServer instance;
    QString why;
    if (const auto listening = instance.listen(&why); listening != InstanceServer::Listening::started) {
        if (listening == InstanceServer::Listening::anotherInstanceRuns) {
            QTextStream(stderr) << "glimso: Glimso is already running\n";
            return CommandLine::exitOk;
        }
        AppLog::info(QStringLiteral("app"), QStringLiteral("no command channel: ") + why);
    }

    const auto platform = Platform::create();
    AppDelegate delegate(*platform, settings);
    instance.onOpen = [&delegate](const QString& url) { delegate.openURLs({url}); };
    instance.onCapture = [&delegate](const DirectCapture& request, InstanceServer::CaptureReply reply) {
        delegate.captureDirect(request, std::move(reply));
    };
    delegate.applicationDidFinishLaunching();
    return app.exec();
}

} // namespace glimso
