#include "app/notices.h"

#include "diagnostics/app_log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace glimso::Notices {

namespace {
const QString category = QStringLiteral("app");
constexpr int balloonMs = 6000;
} // namespace

void notifyDesktop(const QString& text)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        AppLog::info(category, QStringLiteral("no session bus for the notice"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and types must match the signature of Notify, hence the explicit uint and int: D-Bus
    // does not convert between them.
    call << QStringLiteral("Glimso") // app_name
         << uint(0)                  // replaces_id
         << QStringLiteral("glimso") // app_icon, from the installed desktop icon
         << QStringLiteral("Glimso") // summary
         << text                     // body
         << QStringList{}            // actions
         << QVariantMap{}            // hints
         << int(-1);                 // expire_timeout: the server's default
    // Asynchronous: a slow or missing notification server never holds up the UI thread.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher has no parent, so this handler must free it. deleteLater() is used because the
    // watcher is still emitting its signal here.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            AppLog::info(category, QStringLiteral("no desktop notification: ") + reply.error().name());
        w->deleteLater();
    });
}

void show(QSystemTrayIcon* tray, const QString& text)
{
    // A notice may name the user's files; what led to it is logged where it happened.
    AppLog::info(category, QStringLiteral("notice shown"));
    if (tray && tray->isVisible() && QSystemTrayIcon::isSystemTrayAvailable()
        && QSystemTrayIcon::supportsMessages()) {
        tray->showMessage(QStringLiteral("Glimso"), text, QSystemTrayIcon::Information, balloonMs);
        return;
    }
    notifyDesktop(text);
}

} // namespace glimso::Notices
