#include "app/tray_click.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>

namespace glimso::TrayClick {

Action action(QSystemTrayIcon::ActivationReason reason, bool desktopDrawsMenu)
{
    // The right click (Context) opens the menu already, whoever draws it; a double or
    // middle click is left alone so that it does not start a second thing.
    if (reason != QSystemTrayIcon::Trigger) return Action::nothing;
    return desktopDrawsMenu ? Action::captureArea : Action::openMenu;
}

bool desktopDrawsMenu()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher)) return false;
    QDBusInterface status(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    status.setTimeout(500);
    return status.property("IsStatusNotifierHostRegistered").toBool();
}

} // namespace glimso::TrayClick
