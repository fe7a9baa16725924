#pragma once

#include "app/capture_reply.h"
#include "app/edit_command.h"
#include "app/steps_command.h"
#include "app/text_forwarding.h"
#include "capture/direct_capture.h"

#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QTimer;

namespace glimso {

// One Glimso per user: the running instance listens on a local socket in a folder only the
// user can enter, and later `glimso open URL` and `glimso capture …` commands hand their
// request to it. The resident process then owns the capture (and the clipboard, which on
// X11 empties when its owner exits).
namespace InstanceChannel {

// $XDG_RUNTIME_DIR/glimso/instance (or in a private folder under the temporary folder);
// empty when no folder private to the user can be had (PrivateFolder::runtimeFolder says
// why).
QString socketPath();
QString socketPath(const QString& folder);

// The longest request lines the instance reads; a client refuses longer ones itself.
inline constexpr qsizetype kMaxOpenLine = 4096;
inline constexpr qsizetype kMaxCaptureLine = 16384;

// The one request line a client sends: "open <url>". Returns the URL, or nothing for
// anything else (an unknown verb, a line too long, control characters).
std::optional<QString> parseRequest(const QByteArray& line);
QByteArray request(const QString& url);

// How long a command waits on the running instance, whatever it asked: it gives up when
// the instance says nothing for kReplyIdleMs. An instance at work says so with a "wait"
// line; before a long job on its main thread (writing a deck, reading a huge image) it
// announces how long it may stay silent, kLongJobMs at most. A capture queued behind the
// capture on screen (an overlay someone is picking in) is told so, and its command gives
// up when that lasts longer than kReplyIdleMs too.
inline constexpr int kReplyIdleMs = 15000;
inline constexpr int kLongJobMs = 10 * 60 * 1000;
inline constexpr int kKeepAliveMs = 2000; // the instance's "wait" lines, while a capture waits

struct WaitNotice {
    bool behindScreen = false;
    int silentMs = kReplyIdleMs;
    friend bool operator==(const WaitNotice&, const WaitNotice&) = default;
};
// "wait", "wait screen" or "wait SECONDS"; nothing for any other line.
std::optional<WaitNotice> parseWaitLine(const QByteArray& line);
QByteArray waitLine(const WaitNotice& notice);
// What a command prints (on standard error) once its capture waits behind the one on screen.
inline constexpr const char* kWaitingForScreen = "waiting for the capture on screen to end";

// Hands a URL to the running instance; false when none answers within `timeoutMs`.
bool sendOpen(const QString& url, int timeoutMs = 2000);

// The other request: "capture <json>", one line like "open". Its connection stays open
// until the instance answers with one line of JSON, the outcome.
std::optional<DirectCapture> parseCaptureRequest(const QByteArray& line);
QByteArray captureRequest(const DirectCapture& request);
std::optional<DirectCaptureOutcome> parseCaptureReply(const QByteArray& line);
QByteArray captureReply(const DirectCaptureOutcome& outcome);

// Hands a capture to the running instance and waits for its outcome, saying "wait" lines
// every kKeepAliveMs meanwhile. Nothing when no instance answers within
// `connectTimeoutMs`; a failed outcome, saying what it waited for, when one took the
// request but fell silent, kept it behind the capture on screen too long, or sent no
// outcome within `replyTimeoutMs` (starting another one would not help then). `notice`
// hears kWaitingForScreen once the capture waits behind the one on screen.
std::optional<DirectCaptureOutcome> sendCapture(const DirectCapture& request, int connectTimeoutMs,
                                                int replyTimeoutMs,
                                                const std::function<void(const QString&)>& notice = {});

// The other requests are answered with one line each, within the bounds above. Each send
// gives nothing when no instance answers within `connectTimeoutMs`, and a failure that
// says what it waited for when one took the request but did not answer.

// The steps request: "steps <json>", answered with one line of JSON (a stop with --export
// once the deck is written).
std::optional<StepsRequest> parseStepsRequest(const QByteArray& line);
QByteArray stepsRequest(const StepsRequest& request);
std::optional<StepsReply> sendSteps(const StepsRequest& request, int connectTimeoutMs);

// The edit request: "edit <json>" with the file's absolute path, answered once the editor
// is open or refused.
std::optional<QString> parseEditRequest(const QByteArray& line);
QByteArray editRequest(const QString& path);
std::optional<EditReply> sendEdit(const QString& path, int connectTimeoutMs);

// The pin request: "pin <json>" with the file's absolute path, answered as the edit
// request is, once the image is pinned or refused.
std::optional<QString> parsePinRequest(const QByteArray& line);
QByteArray pinRequest(const QString& path);
std::optional<EditReply> sendPin(const QString& path, int connectTimeoutMs);

// The settings request: "settings <tab>", answered "ok" once the window shows, or with an
// error line for a tab the instance does not know.
std::optional<QString> parseSettingsRequest(const QByteArray& line);
QByteArray settingsRequest(const QString& tab);
struct SettingsAnswer {
    bool shown = false;
    QString error; // why not, when not shown
};
std::optional<SettingsAnswer> sendSettings(const QString& tab, int connectTimeoutMs);
inline constexpr const char* kSettingsShown = "ok";

// The text request: "text <json>" with the arguments of `glimso text` (the image by its
// absolute path), answered with one line of JSON, what the command printed and returned.
std::optional<QStringList> parseTextRequest(const QByteArray& line);
QByteArray textRequest(const QStringList& arguments);
std::optional<TextReply> sendText(const QStringList& arguments, int connectTimeoutMs);

// The quit request: "quit", answered "ok" once the instance has begun to quit (where no tray
// offers Quit, this is the way out). False when no instance answers within `timeoutMs`.
bool isQuitRequest(const QByteArray& line);
QByteArray quitRequest();
bool sendQuit(int timeoutMs);

} // namespace InstanceChannel

// The running instance's end of the channel. Only the holder of the InstanceLock listens,
// so a socket file it finds is a leftover of a Glimso that ended.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Connections that have not sent their request yet: the oldest goes when one more
    // comes, and each goes after the idle timeout, so idle clients never crowd out a real
    // command.
    static constexpr int kMaxWaitingConnections = 32;
    static constexpr int kDefaultIdleTimeoutMs = 3000;

    // Listens at the socket path in `folder`; false, with `error` saying why, when the path
    // is taken by something that is not a socket or the socket cannot be made.
    bool listen(const QString& folder, QString* error);
    // Stops taking connections and removes the socket file; answers still go out.
    void close();
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }

    // Called on the main thread before each request is acted on.
    std::function<void()> beforeRequest;

    // Called on the main thread with each URL a client sent.
    std::function<void(const QString& url)> onOpen;

    // Called on the main thread with each capture a client asked for. `reply` sends the
    // outcome back once; it may be called later, also after the client went away, which
    // it tells (callerWaits), as it tells the client that it waits behind the capture on
    // screen (setBehindScreen).
    using CaptureReply = glimso::CaptureReply;
    std::function<void(const DirectCapture&, CaptureReply reply)> onCapture;
    // Called on the main thread when the client of an unanswered capture has gone.
    std::function<void()> onCaptureCallerGone;

    // Called on the main thread with each steps request; its answer goes back at once.
    std::function<StepsReply(const StepsRequest&)> onSteps;

    // Called on the main thread with each file to edit; its answer goes back at once.
    std::function<EditReply(const QString& path)> onEdit;
    // Called on the main thread with each file to pin; its answer goes back at once.
    std::function<EditReply(const QString& path)> onPin;

    // Called on the main thread with the tab of the settings window to show; false for a
    // tab it does not know.
    std::function<bool(const QString& tab)> onSettings;

    // Called on the main thread with the arguments of each `glimso text`; `reply` sends its
    // outcome back once, later, from the main thread (the recognition runs elsewhere).
    std::function<void(const QStringList& arguments, std::function<void(const TextReply&)> reply)> onText;

    // Called on the main thread when a client asks the instance to quit, after the answer.
    std::function<void()> onQuit;

private:
    void accept();
    void readRequest(QLocalSocket* socket);
    void startCapture(QLocalSocket* socket, const DirectCapture& request);
    void stopWaitingFor(QLocalSocket* socket);
    void keepAlive();
    static void announceLongJob(QLocalSocket* socket, int ms);

    // How long the answers that follow may take, said before a long job on this thread.
    static constexpr int kEditorOpenMs = 60 * 1000; // reading a very large image
    static constexpr int kExportMs = InstanceChannel::kLongJobMs;
    static constexpr int kTextMs = InstanceChannel::kLongJobMs; // a huge image reads for minutes

    struct PendingCapture {
        QPointer<QLocalSocket> client;
        bool replied = false;
        bool behindScreen = false;
        bool listening() const;
        void tell() const;
    };
    std::unique_ptr<QLocalServer> m_server;
    std::deque<QPointer<QLocalSocket>> m_waiting; // oldest first
    std::vector<std::shared_ptr<PendingCapture>> m_capturesPending;
    QTimer* m_keepAlive = nullptr;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
};

} // namespace glimso
