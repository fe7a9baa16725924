/*
 * Sends one method call to the desktop portal and turns the Response signal that follows into a
 * single answered(). send() makes a token, listens on the request path derived from it, then
 * blocks for the call's own reply; if that reply names another request object, the listening moves
 * there. m_listening holds the path listened to and is empty when there is none, which is how a
 * second answer is told apart.
 */
#include "platform/wayland/portal_request.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QRandomGenerator>

namespace glimso {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");

} // namespace

const QString PortalRequest::service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalRequest::path = QStringLiteral("/org/freedesktop/portal/desktop");

QString PortalRequest::requestPath(const QString& uniqueName, const QString& token)
{
    // Bus name ":1.42" loses its colon and its dot becomes an underscore, so with token glimso7
    // the path ends in /request/1_42/glimso7.
    QString sender = uniqueName;
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return path + QStringLiteral("/request/") + sender + u'/' + token;
}

QString PortalRequest::newToken() { return QStringLiteral("glimso%1").arg(QRandomGenerator::global()->generate()); }

PortalRequest::PortalRequest(QObject* parent) : QObject(parent) {}

PortalRequest::~PortalRequest() { stopListening(); }

bool PortalRequest::send(const QString& interface, const QString& method, const QList<QVariant>& arguments,
                         QVariantMap options, int callTimeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_error = QStringLiteral("no session bus");
        return false;
    }
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    listen(requestPath(bus.baseService(), token));

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    for (const QVariant& argument : arguments) call << argument;
    call << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // After a failed call send() returns false, and no late Response may raise answered() on
        // top of that.
        stopListening();
        m_error = reply.errorMessage().isEmpty() ? QStringLiteral("no reply") : reply.errorMessage();
        m_errorName = reply.errorName();
        return false;
    }
    const QList<QVariant> returned = reply.arguments();
    if (!returned.isEmpty()) {
        const QString handle = returned.first().value<QDBusObjectPath>().path();
        if (!handle.isEmpty() && handle != m_listening) listen(handle);
    }
    return true;
}

void PortalRequest::listen(const QString& requestPath)
{
    // One path at a time: moving to the handle the portal returned drops the predicted one first.
    stopListening();
    QDBusConnection::sessionBus().connect(service, requestPath, kRequestInterface, kResponse, this,
                                          SLOT(onResponse(uint, QVariantMap)));
    m_listening = requestPath;
}

void PortalRequest::stopListening()
{
    if (m_listening.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(service, m_listening, kRequestInterface, kResponse, this,
                                             SLOT(onResponse(uint, QVariantMap)));
    m_listening.clear();
}

void PortalRequest::onResponse(uint response, const QVariantMap& results)
{
    if (m_listening.isEmpty()) return; // a second answer, should one come
    // Listening ends before the signal goes out, so m_listening is already empty whatever the
    // connected slots do.
    stopListening();
    emit answered(response, results);
}

} // namespace glimso
