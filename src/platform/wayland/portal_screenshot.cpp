#include "platform/wayland/portal_screenshot.h"

#include "platform/wayland/portal_response.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace glimso::PortalScreenshot {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

QString requestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName;
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return kPath + QStringLiteral("/request/") + sender + u'/' + token;
}

Outcome outcome(uint response, const QVariantMap& results)
{
    if (response == 1) return {Outcome::Kind::refused, {}, QStringLiteral("the screenshot was refused")};
    if (response != 0)
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal could not take the screenshot (%1)").arg(response)};
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isValid() || !uri.isLocalFile() || uri.toLocalFile().isEmpty())
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal gave no local file for the screenshot")};
    return {Outcome::Kind::picture, uri.toLocalFile(), {}};
}

bool isTemporary(const QString& path, const QStringList& temporaryFolders)
{
    const QString folder = QFileInfo(path).absoluteDir().absolutePath();
    for (const QString& temporary : temporaryFolders)
        if (!temporary.isEmpty() && folder == QDir(temporary).absolutePath()) return true;
    return false;
}

Outcome request(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(kService).value())
        return {Outcome::Kind::failed, {}, QStringLiteral("no desktop portal on the session bus")};

    const QString token = QStringLiteral("glimso%1").arg(QRandomGenerator::global()->generate());
    PortalResponse catcher;
    const QString path = requestPath(bus.baseService(), token);
    bus.connect(kService, path, kRequestInterface, QStringLiteral("Response"), &catcher,
                SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Screenshot"));
    call << QString() << QVariantMap{{QStringLiteral("interactive"), false}, {QStringLiteral("handle_token"), token}};
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        bus.disconnect(kService, path, kRequestInterface, QStringLiteral("Response"), &catcher,
                       SLOT(onResponse(uint, QVariantMap)));
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal refused the call: ") + reply.errorMessage()};
    }
    if (!catcher.answer) {
        QTimer::singleShot(timeoutMs, &catcher.loop, &QEventLoop::quit);
        catcher.loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bus.disconnect(kService, path, kRequestInterface, QStringLiteral("Response"), &catcher,
                   SLOT(onResponse(uint, QVariantMap)));
    if (!catcher.answer)
        return {Outcome::Kind::timedOut, {}, QStringLiteral("the portal did not answer within %1 ms").arg(timeoutMs)};
    return *catcher.answer;
}

} // namespace glimso::PortalScreenshot
