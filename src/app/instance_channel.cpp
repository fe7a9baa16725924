#include "app/instance_channel.h"

#include "app/capture_command.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <memory>
#include <optional>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso {
namespace {

constexpr qsizetype kMaxRequest = 4096;
// A capture carries an output path, which may be as long as the system allows.
constexpr qsizetype kMaxCaptureLine = 16384;
const QByteArray kOpenVerb = QByteArrayLiteral("open ");
const QByteArray kCaptureVerb = QByteArrayLiteral("capture ");
const QByteArray kAccepted = QByteArrayLiteral("ok\n");

// What follows `verb` on a request or reply line: nothing when the line is too long, has
// another verb, is empty or holds control characters.
std::optional<QByteArray> lineBody(const QByteArray& line, const QByteArray& verb, qsizetype maxSize)
{
    if (line.size() > maxSize || !line.startsWith(verb)) return std::nullopt;
    QByteArray body = line.mid(verb.size());
    if (body.endsWith('\n')) body.chop(1);
    if (body.isEmpty()) return std::nullopt;
    for (const char c : body)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    return body;
}

// The folder of the socket, made private to the user. Nothing when it exists but belongs
// to someone else or others may enter it: then nobody could trust what comes through.
std::optional<QString> privateFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath() + QStringLiteral("/glimso-") + QString::number(::getuid());
    const QString folder = base + QStringLiteral("/glimso");
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder);
    ::chmod(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 0077) != 0)
        return std::nullopt;
    return folder;
}

// Whether the peer of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

QString InstanceChannel::socketPath()
{
    const auto folder = privateFolder();
    return folder ? *folder + QStringLiteral("/instance") : QString();
}

std::optional<QString> InstanceChannel::parseRequest(const QByteArray& line)
{
    const auto url = lineBody(line, kOpenVerb, kMaxRequest);
    if (!url) return std::nullopt;
    return QString::fromUtf8(*url);
}

QByteArray InstanceChannel::request(const QString& url)
{
    return kOpenVerb + url.toUtf8() + '\n';
}

std::optional<DirectCapture> InstanceChannel::parseCaptureRequest(const QByteArray& line)
{
    const auto json = lineBody(line, kCaptureVerb, kMaxCaptureLine);
    return json ? captureFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::captureRequest(const DirectCapture& request)
{
    return kCaptureVerb + captureToJson(request) + '\n';
}

std::optional<DirectCaptureOutcome> InstanceChannel::parseCaptureReply(const QByteArray& line)
{
    const auto json = lineBody(line, QByteArray(), kMaxCaptureLine);
    return json ? outcomeFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::captureReply(const DirectCaptureOutcome& outcome)
{
    return outcomeToJson(outcome) + '\n';
}

std::optional<DirectCaptureOutcome> InstanceChannel::sendCapture(const DirectCapture& request,
                                                                 int connectTimeoutMs, int replyTimeoutMs)
{
    const QString path = socketPath();
    if (path.isEmpty()) return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(connectTimeoutMs)) return std::nullopt;

    const auto noAnswer = DirectCaptureOutcome::failed(QStringLiteral("the running Glimso did not answer"));
    const QDeadlineTimer deadline(replyTimeoutMs);
    socket.write(captureRequest(request));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return noAnswer;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kMaxCaptureLine || deadline.hasExpired()
            || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return noAnswer;
    }
    return parseCaptureReply(socket.readLine(kMaxCaptureLine + 1)).value_or(noAnswer);
}

bool InstanceChannel::sendOpen(const QString& url, int timeoutMs)
{
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(request(url));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine() == kAccepted;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() = default;

InstanceServer::Listening InstanceServer::listen(QString* error)
{
    const QString path = InstanceChannel::socketPath();
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("no private folder for the instance socket");
        return Listening::failed;
    }
    // A socket file nobody answers on is left over from a crash: replace it.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(300)) {
            if (error) *error = QStringLiteral("another Glimso is running");
            return Listening::anotherInstanceRuns;
        }
    }
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (error) *error = m_server->errorString();
        m_server.reset();
        return Listening::failed;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    return Listening::started;
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->canReadLine()) readRequest(socket);
    }
}

void InstanceServer::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxCaptureLine) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxCaptureLine + 1);
    if (const auto url = InstanceChannel::parseRequest(line)) {
        socket->write(kAccepted);
        socket->disconnectFromServer();
        if (onOpen) onOpen(*url);
    } else if (const auto capture = InstanceChannel::parseCaptureRequest(line)) {
        startCapture(socket, *capture);
    } else {
        socket->abort();
    }
}

void InstanceServer::startCapture(QLocalSocket* socket, const DirectCapture& request)
{
    // One request per connection: whatever else the client sends is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The capture may end long after the client gave up: the socket is gone by then.
    auto reply = [client = QPointer<QLocalSocket>(socket), replied = std::make_shared<bool>(false)](
                     const DirectCaptureOutcome& outcome) {
        if (std::exchange(*replied, true) || !client || client->state() != QLocalSocket::ConnectedState)
            return;
        client->write(InstanceChannel::captureReply(outcome));
        client->disconnectFromServer();
    };
    if (onCapture)
        onCapture(request, reply);
    else
        reply(DirectCaptureOutcome::failed(QStringLiteral("Glimso is not ready to capture")));
}

} // namespace glimso
