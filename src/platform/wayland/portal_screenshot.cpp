/*
 * Takes a screenshot through the desktop portal and reports how that ended. start() first checks
 * that a portal is on the bus and that a back end can do the job, then sends the request and hands
 * the Response, read by outcome(), to a callback; request() wraps this in a local event loop with
 * a deadline. The file facts and the time of the request decide whether a picture may be deleted
 * afterwards. Installed back ends and the compositor's abilities are looked up once and kept for
 * the life of the process.
 */
#include "platform/wayland/portal_screenshot.h"

#include "platform/wayland/portal_request.h"
#include "platform/wayland/wayland_connection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace glimso::PortalScreenshot {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
constexpr int kCallTimeoutMs = 5000; // the call itself; its answer may take longer

// Running, or started by the bus at the first call (desktops activate the portal).
bool portalOnBus(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* names = bus.interface();
    // Without a bus connection there is no interface object to ask.
    if (!names) return false;
    return names->isServiceRegistered(PortalRequest::service).value()
           || names->activatableServiceNames().value().contains(PortalRequest::service);
}

// The back ends installed where the portal reads them (XDG_DESKTOP_PORTAL_DIR, else the
// data folders'), read once: the portal itself reads them once, as it starts.
const std::vector<PortalBackEnds::BackEnd>& installedBackEnds()
{
    static const std::vector<PortalBackEnds::BackEnd> installed = [] {
        QStringList folders;
        if (const QString own = qEnvironmentVariable("XDG_DESKTOP_PORTAL_DIR"); !own.isEmpty()) {
            // The variable replaces the data folders rather than adding to them.
            folders << own;
        } else {
            QString data = qEnvironmentVariable("XDG_DATA_DIRS");
            if (data.isEmpty()) data = QStringLiteral("/usr/local/share:/usr/share");
            for (const QString& folder : data.split(u':', Qt::SkipEmptyParts))
                folders << folder + QStringLiteral("/xdg-desktop-portal/portals");
        }
        std::vector<PortalBackEnds::BackEnd> found;
        QStringList seen;
        for (const QString& folder : folders) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList({QStringLiteral("*.portal")}, QDir::Files, QDir::Name)) {
                // A name counts as seen once its file has been parsed, so a file that could not be
                // opened or parsed leaves room for one of the same name in a later folder.
                if (seen.contains(name)) continue; // an earlier folder's file of that name wins
                QFile file(dir.filePath(name));
                if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024) continue;
                if (auto backEnd = PortalBackEnds::parse(name, QString::fromUtf8(file.readAll()))) {
                    seen << name;
                    found.push_back(*std::move(backEnd));
                }
            }
        }
        return found;
    }();
    return installed;
}

// Whether the compositor copies its outputs for clients (wlroots' screencopy), asked once;
// nothing without a Wayland connection (an X11 client in a Wayland session).
std::optional<bool> compositorCopies()
{
    // The first result stays, including the empty one: a process that had no Wayland connection at
    // the first call keeps "unknown" from then on.
    static const std::optional<bool> copies = []() -> std::optional<bool> {
        const auto globals = WaylandConnection::globalInterfaces();
        if (!globals) return std::nullopt;
        return std::any_of(globals->begin(), globals->end(), [](const std::string& name) {
            return name == "zwlr_screencopy_manager_v1" || name == "ext_image_copy_capture_manager_v1";
        });
    }();
    return copies;
}

} // namespace

PortalBackEnds::Verdict screenshotVerdict()
{
    const std::vector<PortalBackEnds::BackEnd>& installed = installedBackEnds();
    if (installed.empty()) return {};
    PortalBackEnds::Desktop desktop;
    desktop.names = PortalBackEnds::desktopNames(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // Without the bus both service flags keep their defaults, and the verdict rests on the desktop
    // names and the compositor.
    if (const QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface()) {
        desktop.gnomeShellScreenshot = names->isServiceRegistered(QStringLiteral("org.gnome.Shell.Screenshot")).value();
        desktop.kwin = names->isServiceRegistered(QStringLiteral("org.kde.KWin")).value();
    }
    desktop.screencopy = compositorCopies();
    return PortalBackEnds::judge(installed, desktop);
}

bool noSuchInterface(const QString& errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
           || errorName == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

Outcome outcome(uint response, const QVariantMap& results)
{
    // 1 is the user's no; 2 is also what the portal answers when the stored permission
    // says no, so both leave screen access missing rather than failing every capture.
    if (response == 1 || response == 2)
        return {Outcome::Kind::refused, {}, QStringLiteral("the screenshot was refused (%1)").arg(response)};
    if (response != 0)
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal could not take the screenshot (%1)").arg(response)};
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isValid() || !uri.isLocalFile() || uri.toLocalFile().isEmpty())
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal gave no local file for the screenshot")};
    return {Outcome::Kind::picture, uri.toLocalFile(), {}};
}

Outcome outcome(uint response, const QVariantMap& results, bool asksNobody)
{
    // Just the 1 changes its meaning here; a 2 from such a back end is still a refusal.
    if (asksNobody && response == 1)
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal could not save its picture (1)")};
    return outcome(response, results);
}

bool backEndAsksNobody()
{
    const PortalBackEnds::Verdict verdict = screenshotVerdict();
    // The verdict may name no taker, which counts as a back end that might ask.
    return verdict.taker && PortalBackEnds::asksNobody(*verdict.taker);
}

QString ensurePicturesFolder(const QString& folder)
{
    if (folder.isEmpty()) return QStringLiteral("there is no pictures folder");
    const QFileInfo info(folder);
    // isDir() follows links, so a link to a folder will do.
    if (info.isDir()) return {};
    // exists() is false for a link whose target is gone, hence the separate isSymLink(): mkpath()
    // is not tried over such a link.
    if (info.exists() || info.isSymLink())
        return QStringLiteral("the pictures folder %1 is not a folder").arg(folder);
    if (!QDir().mkpath(folder)) return QStringLiteral("the pictures folder %1 is missing and could not be made").arg(folder);
    return {};
}

FileFacts factsOf(const QString& path)
{
    FileFacts facts;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // An empty path or a failed lstat leaves `exists` false, which madeForRequest() turns down.
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0) return facts;
    facts.exists = true;
    facts.regular = S_ISREG(st.st_mode);
    facts.owner = st.st_uid;
    auto toTime = [](std::int64_t seconds, std::int64_t nanoseconds) {
        return Outcome::Time(std::chrono::duration_cast<Outcome::Time::duration>(
            std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
    };
    // The last status change stands in first and is replaced below when a birth time is known.
    facts.made = toTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    struct statx sx {};
    // statx can succeed without a birth time; the mask tells whether the file system supplied one.
    if (::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        facts.made = toTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    return facts;
}

// With `asked` at 12:00:05.3, a file stamped 12:00:04.0 by a file system of two-second steps is
// 1.3 s early and passes, while one stamped 12:00:03.0 is 2.3 s early and is left alone.
bool madeForRequest(const FileFacts& file, Outcome::Time asked, uid_t user)
{
    using namespace std::chrono_literals;
    // Coarse clocks: the kernel stamps files from a clock that lags by a tick, some file
    // systems keep whole seconds or two.
    return file.exists && file.regular && file.owner == user && file.made >= asked - 2s;
}

void discard(const Outcome& outcome)
{
    if (outcome.kind != Outcome::Kind::picture || outcome.path.isEmpty()) return;
    if (madeForRequest(factsOf(outcome.path), outcome.asked, ::getuid())) QFile::remove(outcome.path);
}

void start(QObject* context, std::function<void(const Outcome&)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !portalOnBus(bus)) {
        // `done` runs before start() returns here, so a caller must be ready for the answer before
        // calling; request() checks for it before entering its loop.
        done({Outcome::Kind::failed, {}, QStringLiteral("no desktop portal on the session bus")});
        return;
    }
    // On a desktop none of the back ends can picture, the portal would hand the call to one
    // that never answers.
    const PortalBackEnds::Verdict verdict = screenshotVerdict();
    if (!verdict.possible) {
        done({Outcome::Kind::unavailable, {}, verdict.why});
        return;
    }
    // KDE's back end writes into the pictures folder and answers a bare 1 without it.
    const bool asksNobody = verdict.taker && PortalBackEnds::asksNobody(*verdict.taker);
    // A folder problem does not stop the request. It is kept to explain a failure, should one
    // come, in place of the portal's bare code.
    const QString folderProblem =
        asksNobody ? ensurePicturesFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)) : QString();
    // Taken before the call goes out, since the picture may be written before send() returns.
    const Outcome::Time asked = std::chrono::system_clock::now();
    auto* portal = new PortalRequest(context);
    // Both the request object and the connection belong to `context`: once that is destroyed,
    // `done` is not called.
    QObject::connect(portal, &PortalRequest::answered, context,
                     [portal, done, asked, asksNobody, folderProblem](uint response, const QVariantMap& results) {
                         // The request is still emitting its signal here, so it cannot be deleted
                         // directly.
                         portal->deleteLater();
                         Outcome answer = outcome(response, results, asksNobody);
                         if (answer.kind == Outcome::Kind::failed && !folderProblem.isEmpty()) answer.detail = folderProblem;
                         // outcome() leaves `asked` at the clock's epoch, which would let
                         // madeForRequest() pass far older files, so the real time goes in before
                         // `done` sees the answer.
                         answer.asked = asked;
                         done(answer);
                     });
    if (!portal->send(kInterface, QStringLiteral("Screenshot"), {QString()}, {{QStringLiteral("interactive"), false}},
                      kCallTimeoutMs)) {
        // The error texts live in the request, so they are read before it is deleted.
        const QString error = portal->error();
        const bool noScreenshots = noSuchInterface(portal->errorName());
        delete portal;
        if (noScreenshots)
            done({Outcome::Kind::unavailable, {}, QStringLiteral("the portal has no screenshot interface")});
        else
            done({Outcome::Kind::failed, {}, QStringLiteral("the portal refused the call: ") + error});
    }
}

void request(int timeoutMs, int lateMs, const std::function<void(const Outcome&)>& answered)
{
    // One deadline for the call and its answer together.
    QDeadlineTimer deadline(timeoutMs);
    // Owns the portal request, so leaving this function ends the listening, and the callback
    // below, which refers to locals, cannot run later.
    QObject context;
    std::optional<Outcome> answer;
    QEventLoop loop;
    start(&context, [&](const Outcome& out) {
        answer = out;
        loop.quit();
    });
    // start() may have answered already, and a quit() before exec() has no effect, so entering the
    // loop then would wait out the whole time.
    if (!answer && !deadline.hasExpired()) {
        // The loop gets what start() left over: of 8000 ms with 1200 ms spent on the call, 6800 ms
        // remain.
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (answer) {
        answered(*answer);
        return;
    }
    answered({Outcome::Kind::timedOut, {}, QStringLiteral("the portal did not answer within %1 ms").arg(timeoutMs)});
    // `answered` has had its time-out by now and is not called again; what follows is for cleaning
    // up a late picture.
    if (lateMs <= 0) return;
    QTimer::singleShot(lateMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (answer) discard(*answer);
}

Outcome request(int timeoutMs)
{
    // The other overload calls back once before it returns, so `outcome` is filled in by then.
    Outcome outcome;
    request(timeoutMs, 0, [&](const Outcome& out) { outcome = out; });
    return outcome;
}

} // namespace glimso::PortalScreenshot
