#include "platform/desktop/dbus_file_viewer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace glimso {

namespace {
const QString service = QStringLiteral("org.freedesktop.FileManager1");
} // namespace

void DBusFileViewer::reveal(const QString& file)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked only when a file manager offers it (or can be started for it): an unanswered
    // call would leave the user with nothing.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    const bool offered = names
        && (names->isServiceRegistered(service).value()
            || names->activatableServiceNames().value().contains(service));
    if (offered) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           service, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)}
             << QString();
        if (bus.send(call)) return;
    }
    openFolder(QFileInfo(file).absolutePath());
}

void DBusFileViewer::openFolder(const QString& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace glimso
