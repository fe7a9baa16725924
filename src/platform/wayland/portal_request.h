#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace glimso {

// One call to a desktop portal whose answer comes later, as the Response signal of a
// request object. The object's path is known from the caller's bus name and the token,
// so the signal is listened for before the call and cannot be missed; a portal that
// names another path (older ones do) is listened to there instead. The answer arrives
// once, then the listening ends.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    static const QString service; // org.freedesktop.portal.Desktop
    static const QString path;    // /org/freedesktop/portal/desktop

    // The request object the portal makes for a call from `uniqueName` (":1.42") with
    // `token`.
    static QString requestPath(const QString& uniqueName, const QString& token);
    // A fresh token for a request or a session handle.
    static QString newToken();

    explicit PortalRequest(QObject* parent = nullptr);
    ~PortalRequest() override;

    // Calls `method` of the portal's `interface` with `arguments` and then `options`, to
    // which a fresh handle_token is added; waits at most `callTimeoutMs` for the call's
    // own reply. False when the call failed; error() says why (English, for the log).
    bool send(const QString& interface, const QString& method, const QList<QVariant>& arguments,
              QVariantMap options, int callTimeoutMs);
    QString error() const { return m_error; }
    // The D-Bus error's name ("org.freedesktop.DBus.Error.UnknownMethod"), when there was one.
    QString errorName() const { return m_errorName; }

signals:
    void answered(uint response, const QVariantMap& results);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& requestPath);
    void stopListening();

    QString m_listening;
    QString m_error;
    QString m_errorName;
};

} // namespace glimso
