/*
 * Reads and deletes the screenshot entry in the desktop's permission store over the session bus,
 * and derives from it how long a portal answer may take. stored() fetches the entry and leaves its
 * meaning to read(); its result and that of desktopAsks() are what answerTimeoutMs() weighs. Both
 * bus calls block the calling thread, for at most kStoreTimeoutMs each.
 */
#include "platform/wayland/portal_permission.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace glimso::PortalPermission {

namespace {

const QString kService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString kPath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
const QString kTable = QStringLiteral("screenshot");
const QString kId = QStringLiteral("screenshot");
constexpr int kStoreTimeoutMs = 500;

} // namespace

Stored read(const QMap<QString, QStringList>& permissions)
{
    const auto app = permissions.find(QString());
    if (app == permissions.end() || app->isEmpty()) return Stored::nothing;
    // Only the first string decides, and any word but these two counts as nothing stored.
    if (app->first() == QLatin1String("yes")) return Stored::yes;
    if (app->first() == QLatin1String("no")) return Stored::no;
    return Stored::nothing;
}

Stored stored()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return Stored::nothing;
    QDBusMessage lookup = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Lookup"));
    lookup << kTable << kId;
    const QDBusMessage reply = bus.call(lookup, QDBus::Block, kStoreTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return Stored::nothing;
    QMap<QString, QStringList> permissions;
    // Qt hands over a map of string lists still marshalled, so it has to be streamed out of the
    // QDBusArgument.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument >> permissions;
    return read(permissions);
}

bool forget()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage remove = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("DeletePermission"));
    remove << kTable << kId << QString();
    // An error reply and a timeout both come back as another message type, hence false.
    return bus.call(remove, QDBus::Block, kStoreTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool desktopAsks(const QString& currentDesktop)
{
    // Whole names are compared: "ubuntu:GNOME" matches by its second name, "GNOME-Classic" alone
    // does not.
    for (const QString& desktop : currentDesktop.split(u':', Qt::SkipEmptyParts))
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

int answerTimeoutMs(Stored stored, bool asks) { return asks && stored == Stored::nothing ? 90000 : 10000; }

} // namespace glimso::PortalPermission
