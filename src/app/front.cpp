#include "app/front.h"

#include "app/command_line.h"
#include "app/instance_commands.h"
#include "app/text_forwarding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <dlfcn.h>

namespace glimso {

namespace {

const QString moduleFileName = QStringLiteral("glimso_app.so");

// Beside this binary in a build tree; else where `make install` puts it, found relative to
// this binary so that a moved installation (an AppImage) loads its own.
QString modulePath()
{
    const QString binaryFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString beside = binaryFolder + u'/' + moduleFileName;
    if (QFileInfo::exists(beside)) return beside;
    return QDir::cleanPath(binaryFolder + u'/' + QStringLiteral(GLIMSO_MODULE_DIR_FROM_BINDIR) + u'/' +
                           moduleFileName);
}

// No QCoreApplication exists yet: the module creates the application it needs (a
// QApplication for the tray app).
int runModule(int argc, char** argv)
{
    const QString path = modulePath();
    const QByteArray encodedPath = QFile::encodeName(path);
    using Entry = int (*)(int, char**);
    Entry entry = nullptr;
    // Tesseract's OpenMP runtime, which the module loads, reads its thread limit then and
    // only then: one thread per engine (the module runs one engine per core instead).
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) qputenv("OMP_THREAD_LIMIT", "1");
    if (void* module = dlopen(encodedPath.constData(), RTLD_NOW | RTLD_LOCAL))
        entry = reinterpret_cast<Entry>(dlsym(module, "glimso_run_application"));
    if (!entry) {
        const char* why = dlerror();
        std::fprintf(stderr, "glimso: cannot load %s: %s\n", encodedPath.constData(),
                     why ? why : "no entry point");
        return CommandLine::exitFailure;
    }
    // Never unloaded: the module's Qt objects live until the process exits.
    return entry(argc, argv);
}

} // namespace

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimso"));
    QCoreApplication::setOrganizationName(QStringLiteral("Glimso"));
}

int runFront(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // A running Glimso reads text with its engines started; otherwise the module does.
    const bool forwardText = arguments.value(0) == u"text" && arguments.size() > 1
        && !arguments.contains(QStringLiteral("--help")) && !arguments.contains(QStringLiteral("-h"))
        && TextForwarding::instanceListens();
    if (!forwardText && !InstanceCommands::handles(arguments)) return runModule(argc, argv);

    QCoreApplication app(argc, argv);
    setApplicationIdentity();
    QTextStream out(stdout), err(stderr);
    if (forwardText) {
        if (const auto code = TextForwarding::run(app.arguments().mid(2), out, err)) return *code;
        err << "glimso: the running Glimso did not take the text request\n";
        return CommandLine::exitFailure;
    }
    return InstanceCommands::run(app.arguments().mid(1), out, err);
}

} // namespace glimso
