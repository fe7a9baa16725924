/*
 * Opens a remote desktop session through the portal and sends pointer motion and scrolling into
 * it. open() runs four requests in a fixed order, CreateSession, SelectDevices, SelectSources and
 * Start, each sent by step() from the answer to the one before. A failure at any of them goes
 * through fail(), which closes the session and reports the reason to open()'s callback. Once Start
 * is granted, moveTo() and the scroll methods send their events through notify(), which does
 * nothing while no session is open. A restore token kept in a file carries the user's permission
 * from one session to the next.
 */
#include "platform/wayland/portal_remote_desktop.h"

#include "core/regular_file.h"
#include "diagnostics/app_log.h"
#include "platform/wayland/portal_request.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QSaveFile>

namespace glimso {

namespace RemoteDesktopAnswer {

// Turns a layout point into one relative to its stream: with a stream at (1920, 0), the point
// (2000, 100) becomes (80, 100) on it. The first stream that contains the point wins; nothing when
// none does.
std::optional<OnStream> onStream(const std::vector<Stream>& streams, Point layout)
{
    for (const Stream& s : streams)
        if (s.rect.contains(layout)) return OnStream{s.node, Point{layout.x - s.rect.minX(), layout.y - s.rect.minY()}};
    return std::nullopt;
}

Verdict verdict(uint response)
{
    switch (response) {
    case 0: return Verdict::granted;
    case 1: return Verdict::declined;
    default: return Verdict::failed;
    }
}

} // namespace RemoteDesktopAnswer

namespace {

const QString kRemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kTokenKey = QStringLiteral("remoteDesktopRestoreToken");
constexpr uint kPointer = 2;
constexpr uint kMonitor = 1;
constexpr uint kPersistUntilRevoked = 2;
// Limit for sending a request; the two below limit the wait for its answer, which comes
// separately.
constexpr int kCallTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 10000;
constexpr int kUserTimeoutMs = 90000; // the desktop's dialog waits for the user

QVariant sessionPath(const QString& session) { return QVariant::fromValue(QDBusObjectPath(session)); }

// Empty when the file is missing, too large, not JSON or without the key; open() then asks without
// a token.
QString loadToken(const QString& path)
{
    const RegularFile::Read read = RegularFile::read(path, 64 * 1024);
    if (!read) return {};
    return QJsonDocument::fromJson(*read.bytes).object().value(kTokenKey).toString();
}

void storeToken(const QString& path, const QString& token)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old file only on commit(), so a failed write leaves the previous
    // token in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonObject{{kTokenKey, token}}).toJson(QJsonDocument::Indented));
    file.commit();
}

// The streams of Start's answer: a(ua{sv}), each with its "position" and "size" (ii).
std::vector<RemoteDesktopAnswer::Stream> streamsOf(const QVariantMap& results)
{
    std::vector<RemoteDesktopAnswer::Stream> streams;
    const QVariant value = results.value(QStringLiteral("streams"));
    // A missing "streams" gives an invalid QVariant, which ends here as no streams.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return streams;
    const auto pair = [](const QVariant& v) -> std::optional<QPoint> {
        if (v.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
        const QDBusArgument a = v.value<QDBusArgument>();
        int x = 0, y = 0;
        a.beginStructure();
        a >> x >> y;
        a.endStructure();
        return QPoint(x, y);
    };
    const QDBusArgument array = value.value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        array.beginStructure();
        array >> node >> properties;
        array.endStructure();
        const auto position = pair(properties.value(QStringLiteral("position")));
        const auto size = pair(properties.value(QStringLiteral("size")));
        // A stream without a usable size is left out, since no point could be matched to it; one
        // without a position is taken to start at (0, 0).
        if (size && size->x() > 0 && size->y() > 0)
            streams.push_back({node, Rect(position ? position->x() : 0, position ? position->y() : 0, size->x(),
                                          size->y())});
    }
    array.endArray();
    return streams;
}

} // namespace

bool PortalRemoteDesktop::offered()
{
    QDBusMessage get = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kRemoteDesktop << QStringLiteral("AvailableDeviceTypes");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    // The property's value comes wrapped in a D-Bus variant. The device types are bits, so the
    // pointer is tested for with a mask; a value that is no number reads as 0, no pointer.
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt() & kPointer;
}

QString PortalRemoteDesktop::tokenPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is treated like an unset one, so the path does not depend on the
    // working directory.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("Glimso/remote-desktop.json"));
}

PortalRemoteDesktop::PortalRemoteDesktop(QString tokenPath, QObject* parent)
    : QObject(parent), m_tokenPath(std::move(tokenPath))
{
    // One timer serves all the steps: step() restarts it for each request, and the answer stops
    // it.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        fail(tr("the desktop did not answer."), QStringLiteral("no answer in time"));
    });
}

PortalRemoteDesktop::~PortalRemoteDesktop() { close(); }

void PortalRemoteDesktop::open(std::function<void(std::optional<QString>)> done)
{
    // An earlier session, or one still being opened, goes first, so that there is one session at
    // most.
    close();
    m_done = std::move(done);
    QVariantMap create{{QStringLiteral("session_handle_token"), PortalRequest::newToken()}};
    step(kRemoteDesktop, QStringLiteral("CreateSession"), {}, create, kAnswerTimeoutMs, [this](const QVariantMap& r) {
        // Later steps, notify() and close() all address the session by this handle, so nothing can
        // go on without it.
        m_session = r.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) return fail(tr("the desktop refused it."), QStringLiteral("no session handle"));
        QVariantMap devices{{QStringLiteral("types"), kPointer}, {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
        // The token lets the desktop restore an earlier grant; without one the request is made as
        // for the first time.
        if (const QString token = loadToken(m_tokenPath); !token.isEmpty())
            devices.insert(QStringLiteral("restore_token"), token);
        step(kRemoteDesktop, QStringLiteral("SelectDevices"), {sessionPath(m_session)}, devices, kAnswerTimeoutMs,
             [this](const QVariantMap&) {
                 // The monitors too: the pointer is put on a point of a stream.
                 QVariantMap sources{{QStringLiteral("types"), kMonitor}, {QStringLiteral("multiple"), true}};
                 step(kScreenCast, QStringLiteral("SelectSources"), {sessionPath(m_session)}, sources,
                      kAnswerTimeoutMs, [this](const QVariantMap&) {
                          // Start is the step at which the desktop may show its dialog, hence the
                          // 90 seconds instead of 10. The empty string stands for no parent
                          // window.
                          step(kRemoteDesktop, QStringLiteral("Start"), {sessionPath(m_session), QString()}, {},
                               kUserTimeoutMs, [this](const QVariantMap& r) {
                                   // The user may grant the session without the pointer, so what
                                   // was granted is checked and not only that the answer was yes.
                                   if (!(r.value(QStringLiteral("devices")).toUInt() & kPointer))
                                       return fail(tr("the desktop gave no pointer."), QStringLiteral("no pointer"));
                                   m_streams = streamsOf(r);
                                   // The new token replaces the stored one; when none comes, the
                                   // file stays as it was.
                                   if (const QString token = r.value(QStringLiteral("restore_token")).toString();
                                       !token.isEmpty())
                                       storeToken(m_tokenPath, token);
                                   // Set only after the streams are in place, as it is what lets
                                   // notify() send.
                                   m_open = true;
                                   AppLog::info(QStringLiteral("platform"),
                                                QStringLiteral("remote desktop session open, %1 streams")
                                                    .arg(m_streams.size()));
                                   // Moved into a local first, so that a callback which calls
                                   // open() again does not replace the function while it runs.
                                   if (auto done = std::move(m_done)) done(std::nullopt);
                               });
                      });
             });
    });
}

// Sends one portal request and calls `next` with its results only when it is granted; a refusal, a
// failed send or silence ends in fail() instead. `next` usually calls step() again, which is how
// the chain in open() advances.
void PortalRemoteDesktop::step(const QString& interface, const QString& method, QList<QVariant> arguments,
                               QVariantMap options, int answerTimeoutMs, std::function<void(const QVariantMap&)> next)
{
    if (m_request) m_request->deleteLater();
    auto* request = new PortalRequest(this);
    m_request = request;
    connect(request, &PortalRequest::answered, this,
            [this, request, method, next = std::move(next)](uint response, const QVariantMap& results) {
                m_timeout.stop();
                // Deleted later, not at once: this runs inside the request's own signal, and
                // deleting it here would destroy the sender and this lambda under way.
                request->deleteLater();
                using RemoteDesktopAnswer::Verdict;
                switch (RemoteDesktopAnswer::verdict(response)) {
                case Verdict::granted: return next(results);
                case Verdict::declined:
                    return fail(tr("the request was declined."), method + QStringLiteral(" declined"));
                case Verdict::failed:
                    return fail(tr("the desktop refused it."), method + QStringLiteral(" failed (%1)").arg(response));
                }
            });
    m_timeout.start(answerTimeoutMs);
    // When sending fails no answer will come, so the failure is reported from here, possibly
    // before open() has returned.
    if (!request->send(interface, method, arguments, options, kCallTimeoutMs)) {
        m_timeout.stop();
        fail(tr("the desktop's portal cannot do it."), method + QStringLiteral(": ") + request->error());
    }
}

void PortalRemoteDesktop::fail(const QString& reason, const QString& detail)
{
    AppLog::info(QStringLiteral("platform"), QStringLiteral("remote desktop: ") + detail);
    m_timeout.stop();
    // Closed before the callback runs, so that the callback finds no session and may open a new
    // one.
    close();
    if (auto done = std::move(m_done)) done(reason);
}

// Can be called at any time and repeatedly: without a session handle nothing is sent. It does not
// call open()'s callback; fail() does that itself.
void PortalRemoteDesktop::close()
{
    m_timeout.stop();
    if (m_request) m_request->deleteLater();
    m_request = nullptr;
    if (!m_session.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(PortalRequest::service, m_session,
                                                           QStringLiteral("org.freedesktop.portal.Session"),
                                                           QStringLiteral("Close"));
        // No reply is waited for, so closing, also from the destructor, does not hold up the
        // thread.
        QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
    }
    m_session.clear();
    m_streams.clear();
    m_open = false;
}

void PortalRemoteDesktop::notify(const QString& method, const QList<QVariant>& arguments)
{
    if (!m_open) return;
    QDBusMessage call = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path, kRemoteDesktop,
                                                       method);
    // These methods take the session and an options map first, then their own arguments in order.
    call << sessionPath(m_session) << QVariantMap();
    for (const QVariant& a : arguments) call << a;
    // Waited for: the next event, and the next picture, come after this one.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    // A failed event is only logged; the session stays open for the next one.
    if (reply.type() != QDBusMessage::ReplyMessage)
        AppLog::info(QStringLiteral("platform"), QStringLiteral("remote desktop: %1 failed: %2").arg(method, reply.errorMessage()));
}

void PortalRemoteDesktop::moveTo(Point to)
{
    const auto on = RemoteDesktopAnswer::onStream(m_streams, to);
    // A point on no stream sends nothing, and the pointer stays where it was.
    if (!on) return;
    notify(QStringLiteral("NotifyPointerMotionAbsolute"), {on->node, on->at.x, on->at.y});
}

void PortalRemoteDesktop::scrollPoints(double points)
{
    // Not marked as finished: a touchpad's end would start the application's kinetic scrolling.
    notify(QStringLiteral("NotifyPointerAxis"), {0.0, points});
}

void PortalRemoteDesktop::scrollNotches(int notches)
{
    // Unsigned on purpose: the QVariant's type becomes the D-Bus type of the argument, and the
    // axis is a uint there while the notches are a signed int.
    constexpr uint kVertical = 0;
    notify(QStringLiteral("NotifyPointerAxisDiscrete"), {kVertical, notches});
}

} // namespace glimso
