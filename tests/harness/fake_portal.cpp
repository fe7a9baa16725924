// A stand-in for the desktop portal's screenshot call, for the wayland scripts' faults:
// it owns org.freedesktop.portal.Desktop on the session bus and answers Screenshot as the
// file MODEFILE says at the moment of the call:
//
//   glimso_fake_portal MODEFILE
//
//   refuse   the user's refusal (response 1)
//   silent   no answer at all
//   broken   a picture URI whose file is not an image
//   missing  a picture URI whose file does not exist
//
// Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <cstdio>

class FakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit FakeScreenshotPortal(QString modeFile) : m_modeFile(std::move(modeFile)) {}

public slots:
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options, const QDBusMessage& call)
    {
        QString sender = call.service().mid(1).replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        QFile file(m_modeFile);
        const QString mode = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        // After the reply, as a real portal answers.
        QTimer::singleShot(20, this, [path, mode] { respond(path, mode); });
        return QDBusObjectPath(path);
    }

private:
    static void respond(const QString& path, const QString& mode)
    {
        if (mode == QLatin1String("silent")) return;
        uint response = 0;
        QVariantMap results;
        if (mode == QLatin1String("refuse")) {
            response = 1;
        } else if (mode == QLatin1String("broken")) {
            const QString broken = QStringLiteral("/tmp/glimso-fake-portal-broken.png");
            QFile file(broken);
            if (file.open(QIODevice::WriteOnly)) file.write("not an image at all");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(broken).toString());
        } else {
            results.insert(QStringLiteral("uri"), QStringLiteral("file:///nonexistent/glimso-fake-portal.png"));
        }
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection::sessionBus().send(signal);
    }

    QString m_modeFile;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimso_fake_portal MODEFILE\n");
        return 2;
    }
    FakeScreenshotPortal portal(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "glimso_fake_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_portal.moc"
