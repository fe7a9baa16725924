// A stand-in for the desktop portal, for the wayland scripts: its screenshot call's faults,
// it owns org.freedesktop.portal.Desktop on the session bus and answers Screenshot as the
// file MODEFILE says at the moment of the call:
//
//   glimso_fake_portal MODEFILE
//
//   refuse     the user's refusal (response 1)
//   denied     response 2, as for a permission stored as no
//   elsewhere  a refusal, at a request path other than the one the caller expects
//   silent     no answer at all
//   broken     a picture URI whose file is not an image
//   missing    a picture URI whose file does not exist
//
// It also offers global shortcuts (org.freedesktop.portal.GlobalShortcuts): sessions are
// made at once, bound shortcuts are written to MODEFILE.shortcuts ("ID TRIGGER" lines) and
// taken as bound, and `org.glimso.FakePortal.Activate(s id)` presses one, as the desktop
// would when its trigger is typed.
//
// And remote desktop (org.freedesktop.portal.RemoteDesktop, with ScreenCast's SelectSources
// for its monitor): sessions are granted with one stream over the monitor MODEFILE.monitor
// names ("WIDTH HEIGHT", 1920 1080 without it), a restore token, "glimso-test-token", or
// refused at Start (response 1) when the mode is "remote-refuse". Every call and pointer
// event is written to MODEFILE.remote, a line each: "SelectDevices TYPES PERSIST TOKEN",
// "Start", "motion STREAM X Y", "axis DX DY", "discrete AXIS STEPS", "close".
//
// Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <cstdio>

// Where the portal answers a call: its request (or session) object, named from the
// caller's bus name and its token.
QString requestPath(const QDBusMessage& call, const QVariantMap& options, const QString& kind = QStringLiteral("request"))
{
    const QString token = options.value(kind == QLatin1String("request") ? QStringLiteral("handle_token")
                                                                          : QStringLiteral("session_handle_token"))
                              .toString();
    return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3")
        .arg(kind, call.service().mid(1).replace(u'.', u'_'), token);
}

// The Response signal of a request object, a moment after the call's reply, as a real
// portal sends it.
void respondLater(QObject* context, const QString& path, uint response, const QVariantMap& results)
{
    QTimer::singleShot(20, context, [path, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection::sessionBus().send(signal);
    });
}

class FakeScreenshotPortal : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakeScreenshotPortal(QObject* parent, QString modeFile) : QDBusAbstractAdaptor(parent), m_modeFile(std::move(modeFile)) {}

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        const QString path = requestPath(call, options);
        QFile file(m_modeFile);
        const QString mode = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        if (mode == QLatin1String("silent")) return QDBusObjectPath(path);
        // An older portal's request object: not where the caller expects it.
        const QString answerPath = mode == QLatin1String("elsewhere") ? path + QStringLiteral("_1") : path;
        uint response = 0;
        QVariantMap results;
        if (mode == QLatin1String("refuse") || mode == QLatin1String("elsewhere")) {
            response = 1;
        } else if (mode == QLatin1String("denied")) {
            response = 2; // the permission store says no
        } else if (mode == QLatin1String("broken")) {
            const QString broken = m_modeFile + QStringLiteral(".broken.png");
            QFile picture(broken);
            if (picture.open(QIODevice::WriteOnly)) picture.write("not an image at all");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(broken).toString());
        } else {
            results.insert(QStringLiteral("uri"), QStringLiteral("file:///nonexistent/glimso-fake-portal.png"));
        }
        respondLater(this, answerPath, response, results);
        return QDBusObjectPath(answerPath);
    }

private:
    QString m_modeFile;
};

struct Shortcut {
    QString id;
    QVariantMap options;
};
Q_DECLARE_METATYPE(Shortcut)
QDBusArgument& operator<<(QDBusArgument& a, const Shortcut& s)
{
    a.beginStructure();
    a << s.id << s.options;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Shortcut& s)
{
    a.beginStructure();
    a >> s.id >> s.options;
    a.endStructure();
    return a;
}

class FakeShortcutsPortal : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    FakeShortcutsPortal(QObject* parent, QString listFile) : QDBusAbstractAdaptor(parent), m_listFile(std::move(listFile))
    {
        setAutoRelaySignals(true); // Activated goes out on the bus
    }
    uint version() const { return 1; }
    QString session;

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& call)
    {
        session = requestPath(call, options, QStringLiteral("session"));
        const QString path = requestPath(call, options);
        respondLater(this, path, 0, {{QStringLiteral("session_handle"), session}});
        return QDBusObjectPath(path);
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath&, QList<Shortcut> shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& call)
    {
        QFile file(m_listFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (Shortcut& s : shortcuts) {
                const QString trigger = s.options.value(QStringLiteral("preferred_trigger")).toString();
                file.write((s.id + u' ' + trigger + u'\n').toUtf8());
                s.options.insert(QStringLiteral("trigger_description"), trigger);
            }
        const QString path = requestPath(call, options);
        respondLater(this, path, 0, {{QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}});
        return QDBusObjectPath(path);
    }

signals:
    void Activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);

private:
    QString m_listFile;
};

struct IntPair {
    int a = 0, b = 0;
};
Q_DECLARE_METATYPE(IntPair)
QDBusArgument& operator<<(QDBusArgument& arg, const IntPair& p)
{
    arg.beginStructure();
    arg << p.a << p.b;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, IntPair& p)
{
    arg.beginStructure();
    arg >> p.a >> p.b;
    arg.endStructure();
    return arg;
}
struct StreamEntry {
    uint node = 0;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(StreamEntry)
QDBusArgument& operator<<(QDBusArgument& arg, const StreamEntry& s)
{
    arg.beginStructure();
    arg << s.node << s.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, StreamEntry& s)
{
    arg.beginStructure();
    arg >> s.node >> s.properties;
    arg.endStructure();
    return arg;
}

// Writes one line of what the remote desktop was asked.
class RemoteLog {
public:
    explicit RemoteLog(QString path) : m_path(std::move(path)) {}
    void write(const QString& line) const
    {
        QFile file(m_path);
        if (file.open(QIODevice::Append)) file.write((line + u'\n').toUtf8());
    }

private:
    QString m_path;
};

// A session object: Close ends it.
class FakeSession : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    FakeSession(QObject* parent, const RemoteLog* log) : QDBusAbstractAdaptor(parent), m_log(log) {}

public slots:
    void Close() { m_log->write(QStringLiteral("close")); }

private:
    const RemoteLog* m_log;
};

class FakeRemoteDesktopPortal : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.RemoteDesktop")
    Q_PROPERTY(uint AvailableDeviceTypes READ availableDeviceTypes)
    Q_PROPERTY(uint version READ version)
public:
    FakeRemoteDesktopPortal(QObject* parent, QString modeFile)
        : QDBusAbstractAdaptor(parent), m_modeFile(std::move(modeFile)), m_log(m_modeFile + QStringLiteral(".remote"))
    {
    }
    uint availableDeviceTypes() const { return 7; }
    uint version() const { return 1; }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& call)
    {
        const QString session = requestPath(call, options, QStringLiteral("session"));
        auto* object = new QObject(this);
        new FakeSession(object, &m_log);
        QDBusConnection::sessionBus().registerObject(session, object, QDBusConnection::ExportAdaptors);
        const QString path = requestPath(call, options);
        respondLater(this, path, 0, {{QStringLiteral("session_handle"), session}});
        return QDBusObjectPath(path);
    }
    QDBusObjectPath SelectDevices(const QDBusObjectPath&, const QVariantMap& options, const QDBusMessage& call)
    {
        m_log.write(QStringLiteral("SelectDevices %1 %2 %3")
                        .arg(options.value(QStringLiteral("types")).toUInt())
                        .arg(options.value(QStringLiteral("persist_mode")).toUInt())
                        .arg(options.value(QStringLiteral("restore_token"), QStringLiteral("-")).toString()));
        const QString path = requestPath(call, options);
        respondLater(this, path, 0, {});
        return QDBusObjectPath(path);
    }
    QDBusObjectPath Start(const QDBusObjectPath&, const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        m_log.write(QStringLiteral("Start"));
        const QString path = requestPath(call, options);
        if (mode() == QLatin1String("remote-refuse")) {
            respondLater(this, path, 1, {});
            return QDBusObjectPath(path);
        }
        IntPair size{1920, 1080};
        QFile monitor(m_modeFile + QStringLiteral(".monitor"));
        if (monitor.open(QIODevice::ReadOnly)) {
            const QStringList words = QString::fromUtf8(monitor.readAll()).split(u' ', Qt::SkipEmptyParts);
            if (words.size() == 2) size = {words[0].toInt(), words[1].toInt()};
        }
        const QList<StreamEntry> streams{
            {77, {{QStringLiteral("position"), QVariant::fromValue(IntPair{0, 0})},
                  {QStringLiteral("size"), QVariant::fromValue(size)}}}};
        respondLater(this, path, 0,
                     {{QStringLiteral("devices"), 2u},
                      {QStringLiteral("streams"), QVariant::fromValue(streams)},
                      {QStringLiteral("restore_token"), QStringLiteral("glimso-test-token")}});
        return QDBusObjectPath(path);
    }
    void NotifyPointerMotionAbsolute(const QDBusObjectPath&, const QVariantMap&, uint stream, double x, double y)
    {
        m_log.write(QStringLiteral("motion %1 %2 %3").arg(stream).arg(x).arg(y));
    }
    void NotifyPointerAxis(const QDBusObjectPath&, const QVariantMap&, double dx, double dy)
    {
        m_log.write(QStringLiteral("axis %1 %2").arg(dx).arg(dy));
    }
    void NotifyPointerAxisDiscrete(const QDBusObjectPath&, const QVariantMap&, uint axis, int steps)
    {
        m_log.write(QStringLiteral("discrete %1 %2").arg(axis).arg(steps));
    }

private:
    QString mode() const
    {
        QFile file(m_modeFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    QString m_modeFile;
    RemoteLog m_log;
};

// ScreenCast's SelectSources, which a remote desktop session takes for its monitors.
class FakeScreenCastPortal : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
public:
    explicit FakeScreenCastPortal(QObject* parent) : QDBusAbstractAdaptor(parent) {}

public slots:
    QDBusObjectPath SelectSources(const QDBusObjectPath&, const QVariantMap& options, const QDBusMessage& call)
    {
        const QString path = requestPath(call, options);
        respondLater(this, path, 0, {});
        return QDBusObjectPath(path);
    }
};

// What the test asks of the stand-in.
class FakePortalControl : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.glimso.FakePortal")
public:
    FakePortalControl(QObject* parent, FakeShortcutsPortal* shortcuts) : QDBusAbstractAdaptor(parent), m_shortcuts(shortcuts) {}

public slots:
    void Activate(const QString& id)
    {
        emit m_shortcuts->Activated(QDBusObjectPath(m_shortcuts->session), id, 0, {});
    }

private:
    FakeShortcutsPortal* m_shortcuts;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimso_fake_portal MODEFILE\n");
        return 2;
    }
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    const QString modeFile = QString::fromLocal8Bit(argv[1]);
    QObject portal;
    new FakeScreenshotPortal(&portal, modeFile);
    auto* shortcuts = new FakeShortcutsPortal(&portal, modeFile + QStringLiteral(".shortcuts"));
    new FakePortalControl(&portal, shortcuts);
    qDBusRegisterMetaType<IntPair>();
    qDBusRegisterMetaType<StreamEntry>();
    qDBusRegisterMetaType<QList<StreamEntry>>();
    new FakeRemoteDesktopPortal(&portal, modeFile);
    new FakeScreenCastPortal(&portal);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAdaptors)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "glimso_fake_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_portal.moc"
