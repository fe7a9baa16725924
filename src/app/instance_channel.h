#pragma once

#include "capture/direct_capture.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace glimso {

// One Glimso per user: the running instance listens on a local socket in a folder only the
// user can enter, and later `glimso open URL` and `glimso capture …` commands hand their
// request to it. The resident process then owns the capture (and the clipboard, which on
// X11 empties when its owner exits).
namespace InstanceChannel {

// $XDG_RUNTIME_DIR/glimso/instance (or a private folder under the temporary folder).
QString socketPath();

// The one request line a client sends: "open <url>". Returns the URL, or nothing for
// anything else (an unknown verb, a line too long, control characters).
std::optional<QString> parseRequest(const QByteArray& line);
QByteArray request(const QString& url);

// Hands a URL to the running instance; false when none answers within `timeoutMs`.
bool sendOpen(const QString& url, int timeoutMs = 2000);

// The other request: "capture <json>", one line like "open". Its connection stays open
// until the instance answers with one line of JSON, the outcome.
std::optional<DirectCapture> parseCaptureRequest(const QByteArray& line);
QByteArray captureRequest(const DirectCapture& request);
std::optional<DirectCaptureOutcome> parseCaptureReply(const QByteArray& line);
QByteArray captureReply(const DirectCaptureOutcome& outcome);

// Hands a capture to the running instance and waits for its outcome. Nothing when no
// instance answers within `connectTimeoutMs`; a failed outcome when one took the request
// but sent no outcome within `replyTimeoutMs` (starting another one would not help then).
std::optional<DirectCaptureOutcome> sendCapture(const DirectCapture& request, int connectTimeoutMs,
                                                int replyTimeoutMs);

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

    // Called on the main thread with each capture a client asked for. `reply` sends the
    // outcome back once; it may be called later, also after the client went away.
    using CaptureReply = std::function<void(const DirectCaptureOutcome&)>;
    std::function<void(const DirectCapture&, CaptureReply reply)> onCapture;

private:
    void accept();
    void readRequest(QLocalSocket* socket);
    void startCapture(QLocalSocket* socket, const DirectCapture& request);

    std::unique_ptr<QLocalServer> m_server;
};

} // namespace glimso
