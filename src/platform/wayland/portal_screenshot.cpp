#include "platform/wayland/portal_screenshot.h"

#include "platform/wayland/portal_request.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace glimso::PortalScreenshot {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
constexpr int kCallTimeoutMs = 5000; // the call itself; its answer may take longer

// Running, or started by the bus at the first call (desktops activate the portal).
bool portalOnBus(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* names = bus.interface();
    if (!names) return false;
    return names->isServiceRegistered(PortalRequest::service).value()
           || names->activatableServiceNames().value().contains(PortalRequest::service);
}

} // namespace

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
    if (asksNobody && response == 1)
        return {Outcome::Kind::failed, {}, QStringLiteral("the portal could not save its picture (1)")};
    return outcome(response, results);
}

bool backEndAsksNobody()
{
    const QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
    return names && names->isServiceRegistered(QStringLiteral("org.freedesktop.impl.portal.desktop.kde")).value();
}

QString ensurePicturesFolder(const QString& folder)
{
    if (folder.isEmpty()) return QStringLiteral("there is no pictures folder");
    const QFileInfo info(folder);
    if (info.isDir()) return {};
    if (info.exists() || info.isSymLink())
        return QStringLiteral("the pictures folder %1 is not a folder").arg(folder);
    if (!QDir().mkpath(folder)) return QStringLiteral("the pictures folder %1 is missing and could not be made").arg(folder);
    return {};
}

bool isTemporary(const QString& path, const QStringList& temporaryFolders)
{
    const QString folder = QFileInfo(path).absoluteDir().absolutePath();
    for (const QString& temporary : temporaryFolders)
        if (!temporary.isEmpty() && folder == QDir(temporary).absolutePath()) return true;
    return false;
}

void discard(const QString& path)
{
    const QStringList temporary{QStandardPaths::writableLocation(QStandardPaths::TempLocation), QStringLiteral("/tmp"),
                                QStringLiteral("/var/tmp")};
    if (isTemporary(path, temporary)) QFile::remove(path);
}

void start(QObject* context, std::function<void(const Outcome&)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !portalOnBus(bus)) {
        done({Outcome::Kind::failed, {}, QStringLiteral("no desktop portal on the session bus")});
        return;
    }
    // KDE's back end writes into the pictures folder and answers a bare 1 without it.
    const bool asksNobody = backEndAsksNobody();
    const QString folderProblem =
        asksNobody ? ensurePicturesFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)) : QString();
    auto* portal = new PortalRequest(context);
    QObject::connect(portal, &PortalRequest::answered, context,
                     [portal, done, asksNobody, folderProblem](uint response, const QVariantMap& results) {
                         portal->deleteLater();
                         Outcome out = outcome(response, results, asksNobody);
                         if (out.kind == Outcome::Kind::failed && !folderProblem.isEmpty()) out.detail = folderProblem;
                         done(out);
                     });
    if (!portal->send(kInterface, QStringLiteral("Screenshot"), {QString()}, {{QStringLiteral("interactive"), false}},
                      kCallTimeoutMs)) {
        const QString error = portal->error();
        delete portal;
        done({Outcome::Kind::failed, {}, QStringLiteral("the portal refused the call: ") + error});
    }
}

Outcome request(int timeoutMs)
{
    // One deadline for the call and its answer together.
    QDeadlineTimer deadline(timeoutMs);
    QObject context;
    std::optional<Outcome> answer;
    QEventLoop loop;
    start(&context, [&](const Outcome& out) {
        answer = out;
        loop.quit();
    });
    if (!answer && !deadline.hasExpired()) {
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!answer)
        return {Outcome::Kind::timedOut, {}, QStringLiteral("the portal did not answer within %1 ms").arg(timeoutMs)};
    return *answer;
}

} // namespace glimso::PortalScreenshot
