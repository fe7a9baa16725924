/*
 * Carries requests from a `glimso` command to the running instance over a local socket, with the
 * code of both ends. A sender connects, writes one line made of a verb and a body, and mostly
 * leaves it to exchange() to read past "wait" lines to the answer. In the instance, accept() holds
 * a connection in m_waiting until its line is complete, and readRequest() tries the parsers in
 * turn and calls the matching handler. Captures go through startCapture(), which can answer much
 * later while a timer keeps the client waiting. Each builder and its parser must change together.
 */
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

// The space belongs to the verb: the body starts right after it, and a longer word with the same
// beginning does not match. kWaitVerb has none because "wait" is also a whole line by itself.
const QByteArray kOpenVerb = QByteArrayLiteral("open ");
const QByteArray kCaptureVerb = QByteArrayLiteral("capture ");
const QByteArray kStepsVerb = QByteArrayLiteral("steps ");
const QByteArray kEditVerb = QByteArrayLiteral("edit ");
const QByteArray kPinVerb = QByteArrayLiteral("pin ");
const QByteArray kSettingsVerb = QByteArrayLiteral("settings ");
const QByteArray kTextVerb = QByteArrayLiteral("text ");
const QByteArray kAccepted = QByteArrayLiteral("ok\n");
const QByteArray kWaitVerb = QByteArrayLiteral("wait");
const QByteArray kBehindScreen = QByteArrayLiteral("screen");

// What follows `verb` on a request or reply line: nothing when the line is too long, has
// another verb, is empty or holds control characters.
std::optional<QByteArray> lineBody(const QByteArray& line, const QByteArray& verb, qsizetype maxSize)
{
    // The limit counts the verb and the newline too.
    if (line.size() > maxSize || !line.startsWith(verb)) return std::nullopt;
    QByteArray body = line.mid(verb.size());
    if (body.endsWith('\n')) body.chop(1);
    if (body.isEmpty()) return std::nullopt;
    // Bytes from 0x80 up pass, so UTF-8 text does, while a tab or a second newline refuses the
    // whole line. Hence a body must be built without raw control characters.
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
    // The kernel supplies these credentials, not the peer. If they cannot be had, the peer counts
    // as someone else.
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
    // Nothing has been written yet at this point, so a listener of another user never sees the
    // request.
    socket.abort();
    return false;
}

// Rounds up, so that 1500 ms reads as 2 s and a part of a second is never shown as 0.
QString seconds(qint64 ms) { return QString::number((ms + 999) / 1000); }

// The instance's answer line, or why there is none, naming what was waited for.
struct Answer {
    // Set when an answer came; otherwise `error` says why not.
    std::optional<QByteArray> line;
    QString error;
    // The instance went silent or away while the request was in its hands: what it was
    // doing may have been done (a file written) or not.
    bool lost = false;
};

// Sends the request and reads the one line that answers it, past the instance's "wait"
// lines. Gives up when the instance is silent for longer than it may be, when its capture
// waits behind the one on screen for longer than kReplyIdleMs, or at `overall`.
Answer exchange(QLocalSocket& socket, const QByteArray& request, const QString& what, int overallMs,
                const std::function<void(const QString&)>& notice)
{
    using namespace InstanceChannel;
    // Three limits run side by side. `overall` is never renewed, `idle` starts again at each wait
    // line, and `behindScreen` runs only while the instance reports the capture as queued behind
    // another.
    const QDeadlineTimer overall(overallMs);
    qint64 allowedMs = kReplyIdleMs;
    QDeadlineTimer idle(allowedMs);
    std::optional<QDeadlineTimer> behindScreen;
    // Captures allowedMs by reference, so the message names the allowance in force when the
    // silence ran out, not the one at the start.
    const auto silent = [&] {
        return Answer{std::nullopt,
                      QStringLiteral("the running Glimso did not answer in %1 s while waiting for %2")
                          .arg(seconds(allowedMs), what),
                      true};
    };
    socket.write(request);
    for (;;) {
        // Goes on until the request is fully written and a whole line has arrived; one pass waits
        // for one or the other.
        while (socket.bytesToWrite() > 0 || !socket.canReadLine()) {
            // Bounds what is buffered when the other end sends bytes without ever ending the line.
            if (socket.bytesAvailable() > kMaxCaptureLine)
                return {std::nullopt, QStringLiteral("the running Glimso sent a line too long while waiting for ") + what};
            if (behindScreen && behindScreen->hasExpired())
                return {std::nullopt, QStringLiteral("gave up after %1 s %2")
                                          .arg(seconds(kReplyIdleMs), QLatin1String(kWaitingForScreen))};
            if (overall.hasExpired())
                return {std::nullopt, QStringLiteral("gave up after %1 s waiting for %2")
                                          .arg(seconds(overallMs), what)};
            if (idle.hasExpired()) return silent();
            // Sleeps no longer than the nearest deadline, so that the checks above run in time. A
            // deadline can pass between its check and here and leave 0; the wait is then 1 ms and
            // the next pass reports it.
            qint64 left = std::min(overall.remainingTime(), idle.remainingTime());
            if (behindScreen) left = std::min(left, behindScreen->remainingTime());
            const bool ready = socket.bytesToWrite() > 0 ? socket.waitForBytesWritten(int(std::max<qint64>(left, 1)))
                                                         : socket.waitForReadyRead(int(std::max<qint64>(left, 1)));
            // A closed connection is an error only if no full line is buffered: the instance
            // disconnects right after answering, and that answer must still be read.
            if (!ready && socket.state() != QLocalSocket::ConnectedState && !socket.canReadLine())
                return {std::nullopt, QStringLiteral("the running Glimso closed the connection while waiting for ") + what,
                        true};
        }
        // One byte more than allowed, so that lineBody() can tell a line that is too long from one
        // that just fits.
        const QByteArray line = socket.readLine(kMaxCaptureLine + 1);
        if (const auto wait = parseWaitLine(line)) {
            // The wait line sets how long the instance may now be silent, and the count starts
            // afresh from its arrival.
            allowedMs = wait->silentMs;
            idle = QDeadlineTimer(allowedMs);
            if (!wait->behindScreen) {
                behindScreen.reset();
            } else if (!behindScreen) {
                // Started at the first "wait screen" of a stretch only. Repeated ones renew `idle`
                // but not this deadline, which is what ends the wait behind a screen that stays
                // busy; they do not repeat the notice either.
                behindScreen = QDeadlineTimer(kReplyIdleMs);
                if (notice) notice(QLatin1String(kWaitingForScreen));
            }
            continue;
        }
        const auto body = lineBody(line, QByteArray(), kMaxCaptureLine);
        if (!body) return {std::nullopt, QStringLiteral("the running Glimso gave no answer while waiting for ") + what};
        return {*body, {}};
    }
}

// One request line and its one-line answer: nothing when no Glimso runs.
std::optional<Answer> exchangeLines(const QByteArray& request, const QString& what, int connectTimeoutMs)
{
    // Two failures stay apart here: no optional at all means no instance was reached, while an
    // Answer without a line means one was reached and the exchange failed. sendSteps(), for one,
    // passes the first on as nullopt and turns the second into a failed reply.
    QLocalSocket socket;
    if (!connectToInstance(socket, connectTimeoutMs)) return std::nullopt;
    return exchange(socket, request, what, InstanceChannel::kLongJobMs, {});
}

} // namespace

QString InstanceChannel::socketPath(const QString& folder) { return folder + QStringLiteral("/instance"); }

QString InstanceChannel::socketPath()
{
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    // An unusable runtime folder gives an empty path, which connectToInstance() treats like no
    // instance running.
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
    // The URL is not escaped, so it must hold no control characters: a newline would end the
    // request early, and others make parseRequest() refuse it.
    return kOpenVerb + url.toUtf8() + '\n';
}

std::optional<DirectCapture> InstanceChannel::parseCaptureRequest(const QByteArray& line)
{
    const auto json = lineBody(line, kCaptureVerb, kMaxCaptureLine);
    return json ? captureFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::captureRequest(const DirectCapture& request)
{
    // The JSON has to stay on a single line, since the newline ends the request.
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

// Reads "wait", "wait screen" and "wait 30". Anything else, "wait 0" included, is no wait line,
// and exchange() then takes it for the answer itself.
std::optional<InstanceChannel::WaitNotice> InstanceChannel::parseWaitLine(const QByteArray& line)
{
    if (line == kWaitVerb + '\n') return WaitNotice{};
    const auto body = lineBody(line, kWaitVerb + ' ', kMaxOpenLine);
    if (!body) return std::nullopt;
    if (*body == kBehindScreen) return WaitNotice{true, kReplyIdleMs};
    bool ok = false;
    const int s = body->toInt(&ok);
    // toInt() also accepts a sign, so the digits are checked one by one to refuse "+5".
    if (!ok || s <= 0 || !std::all_of(body->begin(), body->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The clamp keeps the allowance from falling below the usual kReplyIdleMs or rising above
    // kLongJobMs, whatever number the line holds.
    return WaitNotice{false, std::clamp(s, kReplyIdleMs / 1000, kLongJobMs / 1000) * 1000};
}

QByteArray InstanceChannel::waitLine(const WaitNotice& notice)
{
    // Being behind the screen takes precedence, and silentMs is then not sent: parseWaitLine()
    // fills in kReplyIdleMs for it.
    if (notice.behindScreen) return kWaitVerb + ' ' + kBehindScreen + '\n';
    // Rounded up to whole seconds so that the client never allows less than was asked: 12500 ms,
    // if above kReplyIdleMs, goes out as "wait 13".
    if (notice.silentMs > kReplyIdleMs) return kWaitVerb + ' ' + QByteArray::number((notice.silentMs + 999) / 1000) + '\n';
    return kWaitVerb + '\n';
}

std::optional<DirectCaptureOutcome> InstanceChannel::sendCapture(const DirectCapture& request,
                                                                 int connectTimeoutMs, int replyTimeoutMs,
                                                                 const std::function<void(const QString&)>& notice)
{
    QLocalSocket socket;
    // nullopt is returned only here, before anything was sent. Once connected, every path gives an
    // outcome, so the caller can tell "nobody there" from "it failed".
    if (!connectToInstance(socket, connectTimeoutMs)) return std::nullopt;
    const Answer answer = exchange(socket, captureRequest(request), QStringLiteral("the capture"), replyTimeoutMs, notice);
    // When the answer was lost after the request went out, the capture may already be on disk; the
    // added words tell the user before a second try.
    if (!answer.line)
        return DirectCaptureOutcome::failed(answer.lost ? answer.error + QStringLiteral("; it may have saved the capture before it stopped")
                                                        : answer.error);
    return outcomeFromJson(*answer.line)
        .value_or(DirectCaptureOutcome::failed(QStringLiteral("the running Glimso's answer to the capture did not read")));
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

std::optional<StepsReply> InstanceChannel::sendSteps(const StepsRequest& request, int connectTimeoutMs)
{
    // Completes the error messages of exchange(), as in "gave up after 5 s waiting for the step
    // recording to end".
    QString what;
    switch (request.action) {
    case StepsRequest::Action::start: what = QStringLiteral("the step recording to start"); break;
    case StepsRequest::Action::stop: what = QStringLiteral("the step recording to end"); break;
    case StepsRequest::Action::status: what = QStringLiteral("the step recording's status"); break;
    }
    const auto answer = exchangeLines(stepsRequest(request), what, connectTimeoutMs);
    if (!answer) return std::nullopt;
    if (!answer->line) return StepsReply::failed(answer->error);
    return stepsReplyFromJson(*answer->line)
        .value_or(StepsReply::failed(QStringLiteral("the running Glimso's answer about steps did not read")));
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

std::optional<EditReply> InstanceChannel::sendEdit(const QString& path, int connectTimeoutMs)
{
    const auto answer = exchangeLines(editRequest(path), QStringLiteral("the editor to open"), connectTimeoutMs);
    if (!answer) return std::nullopt;
    if (!answer->line) return EditReply::failed(answer->error);
    return editReplyFromJson(*answer->line)
        .value_or(EditReply::failed(QStringLiteral("the running Glimso's answer about the editor did not read")));
}

std::optional<QString> InstanceChannel::parsePinRequest(const QByteArray& line)
{
    // The body has the same JSON form as an edit request; only the verb tells the two apart, so a
    // change to that form affects both.
    const auto json = lineBody(line, kPinVerb, kMaxCaptureLine);
    return json ? editRequestFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::pinRequest(const QString& path)
{
    return kPinVerb + editRequestToJson(path) + '\n';
}

std::optional<EditReply> InstanceChannel::sendPin(const QString& path, int connectTimeoutMs)
{
    const auto answer = exchangeLines(pinRequest(path), QStringLiteral("the image to be pinned"), connectTimeoutMs);
    if (!answer) return std::nullopt;
    if (!answer->line) return EditReply::failed(answer->error);
    return editReplyFromJson(*answer->line)
        .value_or(EditReply::failed(QStringLiteral("the running Glimso's answer about the pin did not read")));
}

std::optional<QStringList> InstanceChannel::parseTextRequest(const QByteArray& line)
{
    const auto json = lineBody(line, kTextVerb, kMaxCaptureLine);
    return json ? TextForwarding::requestFromJson(*json) : std::nullopt;
}

QByteArray InstanceChannel::textRequest(const QStringList& arguments)
{
    return kTextVerb + TextForwarding::requestToJson(arguments) + '\n';
}

std::optional<TextReply> InstanceChannel::sendText(const QStringList& arguments, int connectTimeoutMs)
{
    const auto answer = exchangeLines(textRequest(arguments), QStringLiteral("the text"), connectTimeoutMs);
    if (!answer) return std::nullopt;
    // This message brings its own "glimso: " prefix and newline, unlike the plain error that
    // sendSteps() passes on.
    if (!answer->line) return TextReply{1, QString(), QStringLiteral("glimso: ") + answer->error + u'\n'};
    return TextForwarding::replyFromJson(*answer->line)
        .value_or(TextReply{1, QString(), QStringLiteral("glimso: the running Glimso's answer did not read\n")});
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

std::optional<InstanceChannel::SettingsAnswer> InstanceChannel::sendSettings(const QString& tab, int connectTimeoutMs)
{
    const auto answer = exchangeLines(settingsRequest(tab), QStringLiteral("the settings window"), connectTimeoutMs);
    if (!answer) return std::nullopt;
    if (!answer->line) return SettingsAnswer{false, answer->error};
    // Any other line is a refusal, and its text is quoted in the error.
    if (*answer->line == kSettingsShown) return SettingsAnswer{true, {}};
    return SettingsAnswer{false, QStringLiteral("the running Glimso did not show its settings (%1)")
                                     .arg(QString::fromUtf8(*answer->line))};
}

bool InstanceChannel::isQuitRequest(const QByteArray& line) { return line == "quit\n" || line == "quit"; }

QByteArray InstanceChannel::quitRequest() { return QByteArrayLiteral("quit\n"); }

bool InstanceChannel::sendQuit(int timeoutMs)
{
    const auto answer = exchangeLines(quitRequest(), QStringLiteral("Glimso to quit"), timeoutMs);
    // The instance confirms a quit with the same word as shown settings. True means the request
    // was accepted: the answer is sent before onQuit runs, so the process may still be there.
    return answer && answer->line && *answer->line == kSettingsShown;
}

bool InstanceChannel::sendOpen(const QString& url, int timeoutMs)
{
    QLocalSocket socket;
    if (!connectToInstance(socket, timeoutMs)) return false;
    socket.write(request(url));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The timeout applies to each wait separately, and the loop is needed because the answer may
    // arrive in pieces. False covers no instance, a timeout and any answer but "ok".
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
    // lstat() does not follow a symbolic link, so a link at the path counts as something other
    // than a socket and stays, even if it points to one.
    if (::lstat(native.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            if (error) *error = QStringLiteral("“%1” is in the way: it is not a socket").arg(path);
            return false;
        }
        ::unlink(native.constData());
    }
    m_server = std::make_unique<QLocalServer>();
    // Has to be set before listen(), which creates the socket file with these permissions.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (error) *error = QStringLiteral("cannot listen at “%1”: %2").arg(path, m_server->errorString());
        // Leaves no half-made server behind: close() then has nothing to do.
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
        // Checked before readyRead is connected, so no request of another user is ever parsed.
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        m_waiting.emplace_back(socket);
        // Idle connections cannot pile up: beyond the limit the oldest one still without a request
        // is dropped in favour of the new. Those whose request was read have left the list and are
        // not touched.
        while (m_waiting.size() > size_t(kMaxWaitingConnections)) {
            const QPointer<QLocalSocket> oldest = m_waiting.front();
            m_waiting.pop_front();
            if (oldest) oldest->abort();
        }
        // With the socket as context, the timer does nothing once the socket is deleted. A socket
        // no longer in m_waiting has sent its request, and its job may take longer than this
        // timeout.
        QTimer::singleShot(m_idleTimeoutMs, socket, [this, socket] {
            if (std::find(m_waiting.begin(), m_waiting.end(), socket) == m_waiting.end()) return;
            stopWaitingFor(socket);
            socket->abort();
        });
        // The line may be buffered already, and then no later readyRead need come to announce it.
        if (socket->canReadLine()) readRequest(socket);
    }
}

void InstanceServer::stopWaitingFor(QLocalSocket* socket)
{
    // Entries whose socket has been deleted meanwhile are cleared out along the way.
    std::erase_if(m_waiting, [socket](const QPointer<QLocalSocket>& s) { return !s || s == socket; });
}

void InstanceServer::readRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // An incomplete line is left to grow until the next readyRead, but not past the largest
        // request allowed.
        if (socket->bytesAvailable() > InstanceChannel::kMaxCaptureLine) {
            stopWaitingFor(socket);
            socket->abort();
        }
        return;
    }
    // From here on neither the idle timer nor the limit on waiting connections may cut the client
    // off while its job runs.
    stopWaitingFor(socket);
    // One request per connection: whatever else the client sends is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    const QByteArray line = socket->readLine(InstanceChannel::kMaxCaptureLine + 1);
    // Runs for each complete line, before it is known whether it holds a valid request.
    if (beforeRequest) beforeRequest();
    if (const auto url = InstanceChannel::parseRequest(line)) {
        // Accepted before the URL is handled, so sendOpen() does not wait for the handler, and its
        // "ok" says nothing about the result.
        socket->write(kAccepted);
        socket->disconnectFromServer();
        if (onOpen) onOpen(*url);
    } else if (const auto capture = InstanceChannel::parseCaptureRequest(line)) {
        startCapture(socket, *capture);
    } else if (const auto steps = InstanceChannel::parseStepsRequest(line)) {
        // Of the step requests only a stop that exports is announced as long; the others are
        // answered under the client's usual allowance for silence.
        if (steps->action == StepsRequest::Action::stop && steps->ending == StepsRequest::Ending::exportDeck)
            announceLongJob(socket, kExportMs);
        const StepsReply reply = onSteps ? onSteps(*steps)
                                         : StepsReply::failed(QStringLiteral("Glimso is not ready to record steps"));
        socket->write(stepsReplyToJson(reply) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto path = InstanceChannel::parseEditRequest(line)) {
        // Has to precede onEdit: the handler runs on this thread, and a client told nothing would
        // give up after kReplyIdleMs.
        announceLongJob(socket, kEditorOpenMs);
        const EditReply reply = onEdit ? onEdit(*path) : EditReply::failed(QStringLiteral("Glimso is not ready to edit"));
        socket->write(editReplyToJson(reply) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto pinPath = InstanceChannel::parsePinRequest(line)) {
        announceLongJob(socket, kEditorOpenMs);
        const EditReply reply = onPin ? onPin(*pinPath) : EditReply::failed(QStringLiteral("Glimso is not ready to pin"));
        socket->write(editReplyToJson(reply) + '\n');
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto tab = InstanceChannel::parseSettingsRequest(line)) {
        // A missing handler and a tab it refuses give the same answer, which sendSettings() shows
        // in its error.
        const bool shown = onSettings && onSettings(*tab);
        socket->write(shown ? QByteArray(InstanceChannel::kSettingsShown) + '\n'
                            : QByteArrayLiteral("unknown settings tab\n"));
        socket->flush();
        socket->disconnectFromServer();
    } else if (const auto arguments = InstanceChannel::parseTextRequest(line)) {
        announceLongJob(socket, kTextMs);
        if (!onText) {
            // The client sees the connection close without an answer and reports that.
            socket->abort();
            return;
        }
        // The reply may be called after the client has gone and its socket was deleted; the
        // QPointer is null then and the text is dropped.
        QPointer<QLocalSocket> client(socket);
        onText(*arguments, [client](const TextReply& reply) {
            if (!client || client->state() != QLocalSocket::ConnectedState) return;
            client->write(TextForwarding::replyToJson(reply) + '\n');
            client->flush();
            client->disconnectFromServer();
        });
    } else if (InstanceChannel::isQuitRequest(line)) {
        // Answered and flushed before onQuit, which may end the process before the event loop
        // could send anything.
        socket->write(QByteArray(InstanceChannel::kSettingsShown) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        if (onQuit) onQuit();
    } else {
        // Unknown verbs and known ones with an unreadable body both end here, closed without an
        // answer.
        socket->abort();
    }
}

// Sent before the job, and flushed: this thread says nothing more until it is done.
void InstanceServer::announceLongJob(QLocalSocket* socket, int ms)
{
    socket->write(InstanceChannel::waitLine({false, ms}));
    socket->flush();
}

bool InstanceServer::PendingCapture::listening() const
{
    // False after the answer as well as after the client has gone, so nothing is written after the
    // one reply.
    return !replied && client && client->state() == QLocalSocket::ConnectedState;
}

void InstanceServer::PendingCapture::tell() const
{
    if (!listening()) return;
    client->write(InstanceChannel::waitLine({behindScreen, InstanceChannel::kReplyIdleMs}));
    client->flush();
}

void InstanceServer::startCapture(QLocalSocket* socket, const DirectCapture& request)
{
    // Shared by the pending list and the callbacks below, so it outlives the socket, which it
    // refers to only through `client`.
    auto pending = std::make_shared<PendingCapture>();
    pending->client = socket;
    m_capturesPending.push_back(pending);
    if (!m_keepAlive) {
        m_keepAlive = new QTimer(this);
        m_keepAlive->setInterval(InstanceChannel::kKeepAliveMs);
        connect(m_keepAlive, &QTimer::timeout, this, &InstanceServer::keepAlive);
    }
    // keepAlive() stops the timer when no capture is left, so each new one has to start it again.
    m_keepAlive->start();
    // A client that goes before its answer is told to whoever holds its capture, so that a
    // capture still waiting its turn is dropped rather than taken for nobody.
    connect(socket, &QLocalSocket::disconnected, this, [this, pending] {
        if (!pending->replied && onCaptureCallerGone) onCaptureCallerGone();
    });
    // The capture may end long after the client gave up: the socket is gone by then. The
    // answer is flushed at once, as the instance may be quitting right after.
    auto send = [pending](const DirectCaptureOutcome& outcome) {
        // Read before `replied` is set, because listening() is false from then on. Setting it
        // before the disconnect also keeps the handler above from reporting an answered client as
        // gone.
        const bool listening = pending->listening();
        pending->replied = true;
        if (!listening) return;
        pending->client->write(InstanceChannel::captureReply(outcome));
        pending->client->flush();
        pending->client->disconnectFromServer();
    };
    CaptureReply::Caller caller;
    caller.waits = [pending] { return pending->listening(); };
    caller.behindScreen = [pending](bool behind) {
        // Only a change is sent at once; keepAlive() repeats the state in between. Starting from
        // false, the calls true, true, false send "wait screen" and then "wait".
        if (std::exchange(pending->behindScreen, behind) != behind) pending->tell();
    };
    const CaptureReply reply(send, std::move(caller));
    if (onCapture)
        onCapture(request, reply);
    else
        reply(DirectCaptureOutcome::failed(QStringLiteral("Glimso is not ready to capture")));
}

// Tells every client whose capture is still queued or running that it is not forgotten,
// and whether it waits behind the capture on screen.
void InstanceServer::keepAlive()
{
    // Answered captures and those whose client left are dropped first, so the list holds just the
    // clients still to be told and the timer stops once it is empty.
    std::erase_if(m_capturesPending, [](const std::shared_ptr<PendingCapture>& p) { return !p->listening(); });
    for (const auto& pending : m_capturesPending) pending->tell();
    if (m_capturesPending.empty()) m_keepAlive->stop();
}

} // namespace glimso
