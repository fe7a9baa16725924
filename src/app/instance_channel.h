#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace glimso {

// One Glimso per user: the running instance listens on a local socket in a folder only the
// user can enter, and later `glimso open URL` commands hand their URL to it and exit. The
// resident process then owns the capture (and the clipboard, which on X11 empties when
// its owner exits).
namespace InstanceChannel {

// $XDG_RUNTIME_DIR/glimso/instance (or a private folder under the temporary folder).
QString socketPath();

// The one request line a client sends: "open <url>". Returns the URL, or nothing for
// anything else (an unknown verb, a line too long, control characters).
std::optional<QString> parseRequest(const QByteArray& line);
QByteArray request(const QString& url);

// Hands a URL to the running instance; false when none answers within `timeoutMs`.
bool sendOpen(const QString& url, int timeoutMs = 2000);

} // namespace InstanceChannel

// The running instance's end of the channel.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    enum class Listening { started, anotherInstanceRuns, failed };

    // Starts listening, unless another instance already answers; `error` says why not.
    Listening listen(QString* error);

    // Called on the main thread with each URL a client sent.
    std::function<void(const QString& url)> onOpen;

private:
    void accept();
    void readRequest(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> m_server;
};

} // namespace glimso
