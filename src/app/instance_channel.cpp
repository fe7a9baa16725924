#include "app/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso {
namespace {

constexpr qsizetype kMaxRequest = 4096;
const QByteArray kOpenVerb = QByteArrayLiteral("open ");
const QByteArray kAccepted = QByteArrayLiteral("ok\n");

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
    if (line.size() > kMaxRequest || !line.startsWith(kOpenVerb)) return std::nullopt;
    QByteArray url = line.mid(kOpenVerb.size());
    if (url.endsWith('\n')) url.chop(1);
    if (url.isEmpty()) return std::nullopt;
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    return QString::fromUtf8(url);
}

QByteArray InstanceChannel::request(const QString& url)
{
    return kOpenVerb + url.toUtf8() + '\n';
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
        if (socket->bytesAvailable() > kMaxRequest) socket->abort();
        return;
    }
    const auto url = InstanceChannel::parseRequest(socket->readLine(kMaxRequest + 1));
    if (!url) {
        socket->abort();
        return;
    }
    socket->write(kAccepted);
    socket->disconnectFromServer();
    if (onOpen) onOpen(*url);
}

} // namespace glimso
