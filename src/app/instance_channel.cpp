#include "app/instance_channel.h"

#include "app/capture_command.h"
#include "app/private_folder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso {
namespace {

const QByteArray kOpenVerb = QByteArrayLiteral("open ");
const QByteArray kCaptureVerb = QByteArrayLiteral("capture ");
const QByteArray kStepsVerb = QByteArrayLiteral("steps ");
const QByteArray kEditVerb = QByteArrayLiteral("edit ");
const QByteArray kSettingsVerb = QByteArrayLiteral("settings ");
const QByteArray kAccepted = QByteArrayLiteral("ok\n");
const QByteArray kWait = QByteArrayLiteral("wait\n");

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

// Whether the other end of a connected local socket runs as this user. Both ends ask: the
// instance, so that only its user commands it; a command, so that it never believes a
// listener of someone else.
bool peerIsThisUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

// Connects to the running instance: false when nobody answers, or someone else does.
bool connectToInstance(QLocalSocket& socket, int timeoutMs)
{
    const QString path = InstanceChannel::socketPath();
    if (path.isEmpty()) return false;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    if (peerIsThisUser(socket)) return true;
    socket.abort();
    return false;
}

// One request line and its one-line answer: nothing when no Glimso runs, an empty answer
// when it does not reply in time or replies with something too long.
std::optional<std::optional<QByteArray>> exchangeLines(const QByteArray& request, int connectTimeoutMs,
                                                       int replyTimeoutMs)
{
    QLocalSocket socket;
    if (!connectToInstance(socket, connectTimeoutMs)) return std::nullopt;
    const QDeadlineTimer deadline(replyTimeoutMs);
    socket.write(request);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return std::optional<QByteArray>();
    while (!socket.canReadLine())
        if (socket.bytesAvailable() > InstanceChannel::kMaxCaptureLine || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::optional<QByteArray>();
    return lineBody(socket.readLine(InstanceChannel::kMaxCaptureLine + 1), QByteArray(), InstanceChannel::kMaxCaptureLine);
}

} // namespace

QString InstanceChannel::socketPath(const QString& folder) { return folder + QStringLiteral("/instance"); }

QString InstanceChannel::socketPath()
{
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    return folder.ok() ? socketPath(folder.path) : QString();
}

std::optional<QString> InstanceChannel::parseRequest(const QByteArray& line)
{
    const auto url = lineBody(line, kOpenVerb, kMaxOpenLine);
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
    QLocalSocket socket;
    if (!connectToInstance(socket, connectTimeoutMs)) return std::nullopt;

    const auto noAnswer = DirectCaptureOutcome::failed(QStringLiteral("the running Glimso did not answer"));
    const QDeadlineTimer overall(replyTimeoutMs);
    QDeadlineTimer idle(kReplyIdleMs);
    const auto remaining = [&] { return int(std::min(overall.remainingTime(), idle.remainingTime())); };
    socket.write(captureRequest(request));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining())) return noAnswer;
    for (;;) {
        while (!socket.canReadLine()) {
            if (socket.bytesAvailable() > kMaxCaptureLine || overall.hasExpired() || idle.hasExpired()
                || !socket.waitForReadyRead(remaining()))
                return noAnswer;
        }
        const QByteArray line = socket.readLine(kMaxCaptureLine + 1);
        if (line == kWait) {
            idle = QDeadlineTimer(kReplyIdleMs);
            continue;
        }
        return parseCaptureReply(line).value_or(noAnswer);
    }
}

std::optional<StepsRequest> InstanceChannel::parseStepsRequest(const QByteArray& line)
{
    const auto json = lineBody(line, kStepsVerb, kMaxOpenLine);
    return json ? stepsRequestFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::stepsRequest(const StepsRequest& request)
{
    return kStepsVerb + stepsRequestToJson(request) + '\n';
}

std::optional<StepsReply> InstanceChannel::sendSteps(const StepsRequest& request, int connectTimeoutMs,
                                                     int replyTimeoutMs)
{
    const auto answer = exchangeLines(stepsRequest(request), connectTimeoutMs, replyTimeoutMs);
    if (!answer) return std::nullopt;
    const StepsReply noAnswer = StepsReply::failed(QStringLiteral("the running Glimso did not answer"));
    return *answer ? stepsReplyFromJson(**answer).value_or(noAnswer) : noAnswer;
}

std::optional<QString> InstanceChannel::parseEditRequest(const QByteArray& line)
{
    const auto json = lineBody(line, kEditVerb, kMaxCaptureLine);
    return json ? editRequestFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::editRequest(const QString& path)
{
    return kEditVerb + editRequestToJson(path) + '\n';
}

std::optional<EditReply> InstanceChannel::sendEdit(const QString& path, int connectTimeoutMs, int replyTimeoutMs)
{
    const auto answer = exchangeLines(editRequest(path), connectTimeoutMs, replyTimeoutMs);
    if (!answer) return std::nullopt;
    const EditReply noAnswer = EditReply::failed(QStringLiteral("the running Glimso did not answer"));
    return *answer ? editReplyFromJson(**answer).value_or(noAnswer) : noAnswer;
}

std::optional<QString> InstanceChannel::parseSettingsRequest(const QByteArray& line)
{
    const auto tab = lineBody(line, kSettingsVerb, kMaxOpenLine);
    if (!tab) return std::nullopt;
    return QString::fromUtf8(*tab);
}

QByteArray InstanceChannel::settingsRequest(const QString& tab)
{
    return kSettingsVerb + tab.toUtf8() + '\n';
}

std::optional<QString> InstanceChannel::sendSettings(const QString& tab, int connectTimeoutMs, int replyTimeoutMs)
{
    const auto answer = exchangeLines(settingsRequest(tab), connectTimeoutMs, replyTimeoutMs);
    if (!answer) return std::nullopt;
    return *answer ? QString::fromUtf8(**answer) : QString();
}

bool InstanceChannel::isQuitRequest(const QByteArray& line) { return line == "quit\n" || line == "quit"; }

QByteArray InstanceChannel::quitRequest() { return QByteArrayLiteral("quit\n"); }

bool InstanceChannel::sendQuit(int timeoutMs)
{
    const auto answer = exchangeLines(quitRequest(), timeoutMs, timeoutMs);
    return answer && *answer && **answer == kSettingsShown;
}

bool InstanceChannel::sendOpen(const QString& url, int timeoutMs)
{
    QLocalSocket socket;
    if (!connectToInstance(socket, timeoutMs)) return false;
    socket.write(request(url));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine() == kAccepted;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& folder, QString* error)
{
    const QString path = InstanceChannel::socketPath(folder);
    const QByteArray native = QFile::encodeName(path);
    // Only the lock's holder gets here: a socket at the path is a leftover of a Glimso
    // that ended. Anything else is the user's, and stays.
    struct stat info {};
    if (::lstat(native.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            if (error) *error = QStringLiteral("%1 is in the way: it is not a socket").arg(path);
            return false;
        }
        ::unlink(native.constData());
    }
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (error) *error = QStringLiteral("cannot listen at %1: %2").arg(path, m_server->errorString());
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::close()
{
    if (m_server) m_server->close(); // removes the socket file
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
        m_waiting.emplace_back(socket);
        while (m_waiting.size() > size_t(kMaxWaitingConnections)) {
            const QPointer<QLocalSocket> oldest = m_waiting.front();
            m_waiting.pop_front();
            if (oldest) oldest->abort();
        }
        QTimer::singleShot(m_idleTimeoutMs, socket, [this, socket] {
            if (std::find(m_waiting.begin(), m_waiting.end(), socket) == m_waiting.end()) return;
            stopWaitingFor(socket);
            socket->abort();
        });
        if (socket->canReadLine()) readRequest(socket);
    }
}

void InstanceServer::stopWaitingFor(QLocalSocket* socket)
{
    std::erase_if(m_waiting, [socket](const QPointer<QLocalSocket>& s) { return !s || s == socket; });
}

void InstanceServer::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > InstanceChannel::kMaxCaptureLine) {
            stopWaitingFor(socket);
            socket->abort();
        }
        return;
    }
    stopWaitingFor(socket);
    // One request per connection: whatever else the client sends is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QByteArray line = socket->readLine(InstanceChannel::kMaxCaptureLine + 1);
    if (const auto url = InstanceChannel::parseRequest(line)) {
        socket->write(kAccepted);
        socket->disconnectFromServer();
        if (onOpen) onOpen(*url);
    } else if (const auto capture = InstanceChannel::parseCaptureRequest(line)) {
        startCapture(socket, *capture);
    } else if (const auto steps = InstanceChannel::parseStepsRequest(line)) {
        const StepsReply reply = onSteps ? onSteps(*steps)
                                         : StepsReply::failed(QStringLiteral("Glimso is not ready to record steps"));
        socket->write(stepsReplyToJson(reply) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto path = InstanceChannel::parseEditRequest(line)) {
        const EditReply reply = onEdit ? onEdit(*path) : EditReply::failed(QStringLiteral("Glimso is not ready to edit"));
        socket->write(editReplyToJson(reply) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto tab = InstanceChannel::parseSettingsRequest(line)) {
        const bool shown = onSettings && onSettings(*tab);
        socket->write(shown ? QByteArray(InstanceChannel::kSettingsShown) + '\n'
                            : QByteArrayLiteral("unknown settings tab\n"));
        socket->flush();
        socket->disconnectFromServer();
    } else if (InstanceChannel::isQuitRequest(line)) {
        socket->write(QByteArray(InstanceChannel::kSettingsShown) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        if (onQuit) onQuit();
    } else {
        socket->abort();
    }
}

void InstanceServer::startCapture(QLocalSocket* socket, const DirectCapture& request)
{
    m_capturesPending.emplace_back(socket);
    if (!m_keepAlive) {
        m_keepAlive = new QTimer(this);
        m_keepAlive->setInterval(InstanceChannel::kKeepAliveMs);
        connect(m_keepAlive, &QTimer::timeout, this, &InstanceServer::keepAlive);
    }
    m_keepAlive->start();
    // The capture may end long after the client gave up: the socket is gone by then. The
    // answer is flushed at once, as the instance may be quitting right after.
    auto reply = [client = QPointer<QLocalSocket>(socket), replied = std::make_shared<bool>(false)](
                     const DirectCaptureOutcome& outcome) {
        if (std::exchange(*replied, true) || !client || client->state() != QLocalSocket::ConnectedState)
            return;
        client->write(InstanceChannel::captureReply(outcome));
        client->flush();
        client->disconnectFromServer();
    };
    if (onCapture)
        onCapture(request, reply);
    else
        reply(DirectCaptureOutcome::failed(QStringLiteral("Glimso is not ready to capture")));
}

// Tells every client whose capture is still queued or running that it is not forgotten.
void InstanceServer::keepAlive()
{
    std::erase_if(m_capturesPending, [](const QPointer<QLocalSocket>& s) {
        return !s || s->state() != QLocalSocket::ConnectedState;
    });
    for (const QPointer<QLocalSocket>& client : m_capturesPending) {
        client->write(kWait);
        client->flush();
    }
    if (m_capturesPending.empty()) m_keepAlive->stop();
}

} // namespace glimso
