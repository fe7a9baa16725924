/*
 * Reads and sets the accessibility property through blocking calls on the session bus, each with
 * its own timeout. Both methods first check that a session bus can be expected and then that the
 * connection stands, giving up before any call otherwise. Reading keeps apart a desktop without
 * the accessibility bus, which gives nothing, and one that fails to answer properly, which counts
 * as off.
 */
#include "platform/atspi/atspi_accessibility_switch.h"

#include "platform/desktop/gnome_accessibility_key.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>

namespace glimso {

namespace {

const QString service = QStringLiteral("org.a11y.Bus");
const QString path = QStringLiteral("/org/a11y/bus");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString enabledProperty = QStringLiteral("IsEnabled");

// The bus answered that nobody provides the accessibility bus, and nothing can start it.
bool noAccessibilityBus(const QDBusMessage& reply)
{
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::ServiceUnknown;
}

} // namespace

bool AtspiAccessibilitySwitch::sessionBusExpected()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

std::optional<bool> AtspiAccessibilitySwitch::isEnabled()
{
    if (!sessionBusExpected()) return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Get"));
    get << statusInterface << enabledProperty;
    const QDBusMessage reply = bus.call(get, QDBus::Block, readTimeoutMs);
    // A timeout or any other error reads as off; only an unknown service yields nothing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return noAccessibilityBus(reply) ? std::nullopt : std::optional<bool>(false);
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool AtspiAccessibilitySwitch::enable()
{
    if (!sessionBusExpected()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage set = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Set"));
    // The Properties interface takes the value as a variant, so the boolean is wrapped rather than
    // sent bare.
    set << statusInterface << enabledProperty << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = bus.call(set, QDBus::Block, writeTimeoutMs);
    // GNOME's launcher follows its settings key as well; on other desktops the key is
    // absent and this does nothing.
    GnomeAccessibilityKey::turnOn();
    // Only the bus's reply decides the result; the settings key is turned on even when that call
    // failed.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace glimso
