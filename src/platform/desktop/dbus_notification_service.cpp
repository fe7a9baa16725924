/*
 * Shows desktop notifications over the session bus without waiting for the server. show() first
 * asks for the server's capabilities; that reply runs `make` and hands the result to notify(),
 * whose own reply brings the id the server chose. Under that id m_actions keeps the caller's
 * callback, which actionInvoked() looks up and notificationClosed() drops. A missing bus, a
 * missing server or a refusal ends in a log line, and the caller is not told.
 */
#include "platform/desktop/dbus_notification_service.h"

#include "diagnostics/app_log.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

Q_DECLARE_METATYPE(glimso::DBusNotificationService::ImageData)

namespace glimso {

namespace {

// Used both as the bus name and as the interface name.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString category = QStringLiteral("app");
// A server that never closes what it showed (some do not) leaves this many behind at most.
constexpr std::size_t kRememberedNotifications = 32;

QDBusMessage call(const QString& method) { return QDBusMessage::createMethodCall(service, path, service, method); }

} // namespace

// The order written here fixes the D-Bus signature, so it must stay in step with operator>> and
// the hint's layout.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusNotificationService::ImageData& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType needs this direction as well as operator<<.
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusNotificationService::ImageData& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample
        >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

DBusNotificationService::DBusNotificationService(QObject* parent) : QObject(parent)
{
    // QtDBus can marshal the picture inside the hints only once its type is registered, so this
    // comes before any Notify.
    qDBusRegisterMetaType<ImageData>();
}

DBusNotificationService::ImageData DBusNotificationService::imageData(const QImage& image)
{
    ImageData data;
    if (image.isNull()) return data;
    // This format has the bytes in R, G, B, A order on any machine and gives opaque pictures an
    // alpha channel too, which keeps ImageData's defaults for alpha, bits and channels true.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    data.width = rgba.width();
    data.height = rgba.height();
    // A 100 by 50 picture gives a stride of 400 and 20000 bytes of data.
    data.rowStride = int(rgba.bytesPerLine());
    // Copies the pixels, since `rgba` is gone after the return.
    data.data = QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    return data;
}

void DBusNotificationService::show(std::function<Notification(const QStringList&)> make,
                                   std::function<void(const QString&)> onAction)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        AppLog::info(category, QStringLiteral("no session bus for a notification"));
        return;
    }
    // Slots are matched by signature text at run time, so renaming one still compiles but stops
    // its signal. A failed subscription does not keep the notification from being shown.
    if (!m_listening) {
        m_listening = bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                  SLOT(actionInvoked(uint, QString)))
            && bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                           SLOT(notificationClosed(uint, uint)));
    }
    // Asked each time: the server may have changed since, and a missing one is found out
    // without holding up the capture.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, make = std::move(make), onAction = std::move(onAction)](QDBusPendingCallWatcher* w) mutable {
                w->deleteLater();
                const QDBusPendingReply<QStringList> reply = *w;
                if (reply.isError()) {
                    AppLog::info(category, QStringLiteral("no notification server: ") + reply.error().name());
                    return;
                }
                notify(make(reply.value()), std::move(onAction));
            });
}

void DBusNotificationService::notify(const Notification& notification, std::function<void(const QString&)> onAction)
{
    QStringList actions;
    // The protocol wants one flat list, each key followed by its label.
    for (const auto& [key, label] : notification.actions) actions << key << label;
    QVariantMap hints;
    if (!notification.image.isNull()) hints.insert(QStringLiteral("image-data"), QVariant::fromValue(imageData(notification.image)));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("glimso"));
    hints.insert(QStringLiteral("suppress-sound"), true); // the capture has its own sound
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the display time
    // to the server.
    message << QStringLiteral("Glimso") << uint(0) << QStringLiteral("glimso") << notification.summary
            << notification.body << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    // Worked out before the lambda below moves onAction away.
    const bool wantsActions = !actions.isEmpty() && onAction;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, wantsActions, onAction = std::move(onAction)](QDBusPendingCallWatcher* w) mutable {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    AppLog::info(category, QStringLiteral("notification refused: ") + reply.error().name());
                    return;
                }
                if (!wantsActions) return;
                // The map is ordered by id, so this drops the lowest, which is the oldest while
                // the server counts upwards.
                if (m_actions.size() >= kRememberedNotifications) m_actions.erase(m_actions.begin());
                m_actions[reply.value()] = std::move(onAction);
            });
}

void DBusNotificationService::actionInvoked(uint id, const QString& action)
{
    const auto found = m_actions.find(id);
    if (found == m_actions.end()) return; // another application's, or one forgotten
    // A copy: the action may close the notification, which forgets it.
    const auto onAction = found->second;
    onAction(action);
}

void DBusNotificationService::notificationClosed(uint id, uint) { m_actions.erase(id); }

} // namespace glimso
