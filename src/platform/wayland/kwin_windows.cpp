/*
 * Asks KWin for its windows by loading a small JavaScript into it over D-Bus and waiting for the
 * script to call back with JSON. A query goes through report() to a worker thread, where
 * runScript() exports a Receiver, writes the script to a temporary file and has KWin load, run and
 * unload it. parse() then drops the windows that do not count as visible, sorts the rest front to
 * back and stores them in the shared table. Both service queries replace that table's listing when
 * KWin answers, so a later capture by number sees the windows of whichever query ran last.
 */
#include "platform/wayland/kwin_windows.h"

#include "diagnostics/app_log.h"
#include "platform/wayland/portal_request.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <future>

namespace glimso {

namespace {

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
// Bounds one blocking D-Bus call. runScript() can make four of them (load, run, run again at the
// other path, unload) besides the wait for the report, so a query may last longer than
// kReportTimeoutMs.
constexpr int kCallTimeoutMs = 2000;
constexpr int kReportTimeoutMs = 2000;

// Receives the script's one report.
class Receiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.glimso.KWinWindows")
public:
    QByteArray json;
    // Tells an answer that has arrived from silence, whatever text it carried.
    bool got = false;
public slots:
    // The slot's name and the class's D-Bus interface must match the callDBus() line in
    // KWinWindows::script(). Q_SCRIPTABLE is needed because the object is registered with
    // ExportScriptableSlots.
    Q_SCRIPTABLE void Report(const QString& text)
    {
        json = text.toUtf8();
        got = true;
        emit reported();
    }
signals:
    void reported();
};

// Blocks until KWin replies or the time is up; a failure comes back as a message of another type
// than ReplyMessage, which the callers check.
QDBusMessage scripting(QDBusConnection& bus, const QString& path, const QString& interface, const QString& method, const QList<QVariant>& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKWin, path, interface, method);
    call.setArguments(args);
    return bus.call(call, QDBus::Block, kCallTimeoutMs);
}

// Each path that ends without a report sets `error`, which must not be null; callers go by it and
// not by the returned bytes. One token names the connection, the object path and the script inside
// KWin.
QByteArray runScript(int timeoutMs, QString* error)
{
    const QString token = PortalRequest::newToken();
    // A connection of this thread's own: the shared one hands calls to its objects over
    // only while the main thread, waiting for this one, runs its events.
    struct Connection {
        QString name;
        // Runs on every return. The struct is declared before the receiver and the file, so the
        // named connection is dropped after both of them.
        ~Connection() { QDBusConnection::disconnectFromBus(name); }
    } connection{QStringLiteral("glimso-kwin-") + token};
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection.name);
    if (!bus.isConnected()) {
        *error = QStringLiteral("no session bus");
        return {};
    }
    const QString path = QStringLiteral("/org/glimso/kwin/") + token;
    Receiver receiver;
    if (!bus.registerObject(path, &receiver, QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("the answer's object could not be registered");
        return {};
    }
    // KWin is given a path, not the text, so the content has to be flushed before loadScript. The
    // file stays until this function returns and is then deleted.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/glimso-kwin-XXXXXX.js"));
    if (!file.open() || file.write(KWinWindows::script(bus.baseService(), path).toUtf8()) < 0 || !file.flush()) {
        bus.unregisterObject(path);
        *error = QStringLiteral("the script could not be written");
        return {};
    }
    const QDBusMessage loaded = scripting(bus, QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"),
                                          {file.fileName(), token});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty()) {
        bus.unregisterObject(path);
        *error = QStringLiteral("KWin did not load the script: ") + loaded.errorMessage();
        return {};
    }
    const int id = loaded.arguments().first().toInt();
    // KWin 5 puts a script's object at /ID, KWin 6 at /Scripting/ScriptID.
    QEventLoop loop;
    QObject::connect(&receiver, &Receiver::reported, &loop, &QEventLoop::quit);
    // With id 3 this tries /Scripting/Script3 first, then /3. If both fail, the error reported is
    // that of the second.
    QDBusMessage ran = scripting(bus, QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("org.kde.kwin.Script"),
                                 QStringLiteral("run"), {});
    if (ran.type() != QDBusMessage::ReplyMessage)
        ran = scripting(bus, QStringLiteral("/%1").arg(id), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {});
    // The loop is entered only while the report is still outstanding: a quit() that comes before
    // exec() has no effect, and the wait would then last the full timeout.
    if (ran.type() == QDBusMessage::ReplyMessage && !receiver.got) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Done after a failed run or a timeout too, since the script was loaded under this token and
    // would otherwise stay in KWin.
    scripting(bus, QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {token});
    bus.unregisterObject(path);
    if (!receiver.got) *error = ran.type() == QDBusMessage::ReplyMessage ? QStringLiteral("KWin's script did not answer in time")
                                                                          : QStringLiteral("KWin did not run the script: ") + ran.errorMessage();
    return receiver.json;
}

// The first flag that is set wins, so a window that is both dialog and normal counts as a dialog.
// A flag absent from the JSON reads as false, and a window with none of them becomes `other`.
WindowKind kindOf(const QJsonObject& w)
{
    if (w.value(QLatin1String("dialog")).toBool()) return WindowKind::dialog;
    if (w.value(QLatin1String("utility")).toBool()) return WindowKind::utility;
    if (w.value(QLatin1String("toolbar")).toBool()) return WindowKind::toolbar;
    if (w.value(QLatin1String("menu")).toBool()) return WindowKind::menu;
    if (w.value(QLatin1String("normal")).toBool()) return WindowKind::normal;
    return WindowKind::other;
}

} // namespace

// Reads the introspection text of /Scripting and looks for the loadScript method, so nothing is
// loaded to find out. It blocks the caller for up to a second; an error reply, as when KWin is not
// on the bus, gives false.
bool KWinWindows::offered()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKWin, QStringLiteral("/Scripting"),
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().first().toString().contains(QLatin1String("loadScript"));
}

// Both places are filled in one pass by the two-argument arg(), so the JavaScript must hold no
// other percent sign followed by a digit. The keys written here are the ones parse() and kindOf()
// read; rename them together.
QString KWinWindows::script(const QString& service, const QString& path)
{
    // Plain ES5 for KWin 5's engine. clientList() is unordered; stackingOrder says the order.
    return QStringLiteral(R"JS(
var list = [];
var all = workspace.clientList();
for (var i = 0; i < all.length; ++i) {
  var w = all[i], g = w.frameGeometry, b = w.bufferGeometry || g;
  list.push({handle: String(w.internalId), x: g.x, y: g.y, width: g.width, height: g.height,
    bufferX: b.x, bufferY: b.y, bufferWidth: b.width, bufferHeight: b.height,
    pid: w.pid, owner: String(w.resourceClass), title: String(w.caption), stacking: w.stackingOrder,
    active: w.active, minimized: w.minimized, hidden: !!w.hidden,
    onCurrentDesktop: w.onAllDesktops || w.desktop == workspace.currentDesktop,
    normal: w.normalWindow, dialog: w.dialog, utility: w.utility, toolbar: w.toolbar,
    menu: w.popupMenu || w.dropdownMenu || w.comboBox, desktop: w.desktopWindow, dock: w.dock,
    notification: w.notification || w.criticalNotification || w.onScreenDisplay, tooltip: w.tooltip,
    splash: w.splash, modal: w.modal, opacity: w.opacity});
}
callDBus("%1", "%2", "org.glimso.KWinWindows", "Report", JSON.stringify(list));
)JS").arg(service, path);
}

// Text that is not a JSON array yields no windows and also empties the table's listing. `active`
// may be null when the caller does not need it.
std::vector<WindowEntry> KWinWindows::parse(const QByteArray& json, KWinWindowTable& table, std::optional<uint32_t>* active)
{
    // Carries the handle and the pictured area through the sort next to the entry, since
    // WindowEntry itself is not given them but the table needs both.
    struct Listed {
        WindowEntry entry;
        QString handle;
        Rect pictured;
        double stacking = 0;
    };
    std::vector<Listed> listed;
    if (active) active->reset();
    const QJsonArray windows = QJsonDocument::fromJson(json).array();
    for (const QJsonValue& value : windows) {
        const QJsonObject w = value.toObject();
        const QString handle = w.value(QLatin1String("handle")).toString();
        const Rect rect(w.value(QLatin1String("x")).toDouble(), w.value(QLatin1String("y")).toDouble(),
                        w.value(QLatin1String("width")).toDouble(), w.value(QLatin1String("height")).toDouble());
        if (handle.isEmpty() || rect.isEmpty()) continue;
        auto flag = [&w](const char* name) { return w.value(QLatin1String(name)).toBool(); };
        // A missing onCurrentDesktop reads as false and drops the window, while the other flags
        // drop it only when present and true.
        if (flag("minimized") || flag("hidden") || !flag("onCurrentDesktop") || flag("desktop") || flag("dock")
            || flag("notification") || flag("tooltip") || flag("splash"))
            continue;
        Listed l;
        l.handle = handle;
        l.stacking = w.value(QLatin1String("stacking")).toDouble();
        const Rect buffer(w.value(QLatin1String("bufferX")).toDouble(), w.value(QLatin1String("bufferY")).toDouble(),
                          w.value(QLatin1String("bufferWidth")).toDouble(), w.value(QLatin1String("bufferHeight")).toDouble());
        // The buffer counts only if it covers the whole frame. A frame of 800x600 at 100,100 with
        // a buffer of 840x650 at 80,80 is pictured with its shadow, as 840x650; a buffer of
        // 800x570 at 100,130 leaves out the title bar, so the frame is used.
        l.pictured = buffer.contains(rect) ? buffer : rect;
        l.entry.info.id = table.idFor(handle);
        l.entry.info.rect = rect;
        l.entry.info.pid = w.value(QLatin1String("pid")).toInt();
        l.entry.info.owner = w.value(QLatin1String("owner")).toString();
        l.entry.client = l.entry.info.id;
        l.entry.kind = kindOf(w);
        l.entry.layer = l.entry.kind == WindowKind::menu ? WindowLayer::menu : WindowLayer::normal;
        // A window without an opacity value counts as opaque.
        l.entry.alpha = std::clamp(w.value(QLatin1String("opacity")).toDouble(1), 0.0, 1.0);
        l.entry.title = w.value(QLatin1String("title")).toString();
        l.entry.modal = flag("modal");
        // Reached only by windows that passed the filters above, so focus on a panel leaves
        // `active` empty.
        if (active && flag("active")) *active = l.entry.info.id;
        listed.push_back(std::move(l));
    }
    // Front to back: the highest in KWin's stacking first.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.stacking > b.stacking; });
    std::vector<WindowEntry> entries;
    std::vector<KWinWindowTable::Window> kept;
    for (const Listed& l : listed) {
        entries.push_back(l.entry);
        kept.push_back({l.entry.info.id, l.handle, l.entry.info.rect, l.entry.info.pid, l.pictured});
    }
    // Stored in the same front-to-back order as the result; KWinWindowTable::ofProcess() relies on
    // it when it walks the list backwards.
    table.setListed(std::move(kept));
    return entries;
}

// get() blocks until the worker is done, which is why the thread can write through the caller's
// `error` pointer.
QByteArray KWinWindows::report(int timeoutMs, QString* error)
{
    // A thread of its own: the wait runs an event loop, which must not be the caller's.
    return std::async(std::launch::async, [timeoutMs, error] { return runScript(timeoutMs, error); }).get();
}

std::vector<WindowEntry> KWinWindowService::onScreenWindows()
{
    QString error;
    const QByteArray json = KWinWindows::report(kReportTimeoutMs, &error);
    // On failure the table keeps its previous listing, because parse() is not reached.
    if (!error.isEmpty()) {
        AppLog::info(QStringLiteral("detect"), QStringLiteral("no window list from KWin: ") + error);
        return {};
    }
    return KWinWindows::parse(json, *m_table, nullptr);
}

// Runs the whole script again rather than using the last listing. A failure and a desktop without
// a focused window both give nothing.
std::optional<uint32_t> KWinWindowService::activeWindow()
{
    QString error;
    const QByteArray json = KWinWindows::report(kReportTimeoutMs, &error);
    std::optional<uint32_t> active;
    if (error.isEmpty()) KWinWindows::parse(json, *m_table, &active);
    return active;
}

} // namespace glimso

#include "kwin_windows.moc"
