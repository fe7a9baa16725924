#include "platform/desktop/dbus_file_viewer.h"

#include "platform/desktop/xdg_open.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

namespace glimso {

namespace {
const QString service = QStringLiteral("org.freedesktop.FileManager1");
} // namespace

void DBusFileViewer::reveal(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked only when a file manager offers it (or can be started for it): an unanswered
    // call would leave the user with nothing.
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    const bool offered = names
        && (names->isServiceRegistered(service).value()
            || names->activatableServiceNames().value().contains(service));
    if (!offered) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       service, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)}
         << QString();
    // A file manager that refuses, or is gone before it answers, leaves the folder to open.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &m_pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_pending,
                     [this, watcher, folder](QDBusPendingCallWatcher*) {
                         watcher->deleteLater();
                         if (watcher->isError()) openFolder(folder);
                     });
}

void DBusFileViewer::openFolder(const QString& folder)
{
    XdgOpen::open(QUrl::fromLocalFile(folder), [this, folder](std::optional<OpenFailure> failure) {
        if (failure && onFailed) onFailed(folder, *failure);
    }, &m_pending);
}

} // namespace glimso
