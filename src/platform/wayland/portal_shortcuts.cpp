/*
 * Registers global shortcuts through the desktop portal and passes their presses to the press
 * handler. A change to the registrations schedules one rebind on the event loop, which closes the
 * session and opens a new one for the whole set, since the shortcuts are handed over as a complete
 * list. The portal's answers arrive later, so each request remembers the m_attempt it was made
 * under and an outdated answer is dropped. Shortcuts the portal does not take are reported through
 * m_refused, after registerHotKey() has already returned a reference.
 */
#include "platform/wayland/portal_shortcuts.h"

#include "core/modifier_bits.h"
#include "diagnostics/app_log.h"
#include "platform/key_symbols.h"
#include "platform/wayland/portal_request.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

namespace glimso {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
constexpr int kCallTimeoutMs = 5000;

// The same form is used for sending and for matching what comes back: id 3 travels as "glimso-3".
QString shortcutId(uint32_t id) { return QStringLiteral("glimso-%1").arg(id); }

// A session handle as portals send it: typed as an object path, or (some) as a string.
QString objectPath(const QVariant& value)
{
    return value.userType() == qMetaTypeId<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                                              : value.toString();
}

} // namespace

// Field order is the wire format: operator>> must read id and options in the order they are
// written here.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

namespace PortalShortcuts {

std::optional<QString> trigger(uint32_t keyCode, uint32_t modifiers)
{
    // A key without a symbol name gives no trigger. The shortcut is still registered, just without
    // a preferred key.
    const std::optional<QString> key = keySymNameForKeyCode(keyCode);
    if (!key) return std::nullopt;
    QStringList parts;
    // Modifiers come in this fixed order with the key last: control and shift with a key named a
    // give CTRL+SHIFT+a.
    if (modifiers & ModifierBits::control) parts << QStringLiteral("CTRL");
    if (modifiers & ModifierBits::option) parts << QStringLiteral("ALT");
    if (modifiers & ModifierBits::shift) parts << QStringLiteral("SHIFT");
    if (modifiers & ModifierBits::command) parts << QStringLiteral("LOGO");
    parts << *key;
    return parts.join(u'+');
}

bool offered()
{
    // Reading the interface's version property is the test: a portal without the interface answers
    // with an error. The number itself is not looked at. This blocks for up to a second.
    QDBusMessage get = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace PortalShortcuts

PortalHotKeyService::PortalHotKeyService()
{
    // Qt can put these types into a message, or read them out of one, once they are registered, so
    // this comes before any request.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // The portal object emits Activated, not the session, so one connection serves all sessions
    // that come and go; onActivated() compares the handle.
    if (!QDBusConnection::sessionBus().connect(PortalRequest::service, PortalRequest::path, kInterface, QStringLiteral("Activated"), this,
                                               SLOT(onActivated(QDBusMessage))))
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal's presses cannot be listened for"));
}

PortalHotKeyService::~PortalHotKeyService() { closeSession(); }

void PortalHotKeyService::setPressHandler(std::function<void(uint32_t id)> handler) { m_handler = std::move(handler); }

std::optional<HotKeyService::Reference> PortalHotKeyService::registerHotKey(uint32_t keyCode, uint32_t modifiers,
                                                                           uint32_t id)
{
    // A reference comes back in every case. Whether the portal takes the shortcut is known later,
    // and refusals go through refuse().
    const Reference reference = m_nextReference++;
    m_registrations[reference] = {id, PortalShortcuts::trigger(keyCode, modifiers)};
    scheduleBind();
    return reference;
}

void PortalHotKeyService::unregisterHotKey(Reference reference)
{
    // What m_escape releases needs no new session. A reference unknown to both changes nothing and
    // schedules nothing.
    if (m_escape.release(reference)) return;
    if (m_registrations.erase(reference)) scheduleBind();
}

// Registrations come in bursts (both shortcuts at start, or one replaced by another):
// they are bound together once the burst is over.
void PortalHotKeyService::scheduleBind()
{
    if (m_bindScheduled) return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a registration made from here on schedules a bind of its own.
        m_bindScheduled = false;
        ++m_attempt; // what is still on its way belongs to the set before
        // Runs for an empty set too: removing the last shortcut closes the session and opens none.
        closeSession();
        if (!m_registrations.empty()) startSession();
    });
}

void PortalHotKeyService::startSession()
{
    // If a rebind raises m_attempt from 4 to 5 while this request is under way, its answer still
    // carries 4 and is recognised as outdated.
    const int attempt = m_attempt;
    auto* request = new PortalRequest(this);
    connect(request, &PortalRequest::answered, this, [this, request, attempt](uint response, const QVariantMap& results) {
        request->deleteLater();
        const QString session = objectPath(results.value(QStringLiteral("session_handle")));
        // The outdated session was not stored in m_session, so closeSession() without an argument
        // would miss it; it is closed here by its handle.
        if (attempt != m_attempt) { // a later set made its own
            closeSession(session);
            return;
        }
        if (response != 0 || session.isEmpty()) {
            AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal made no session (%1)").arg(response));
            refuse(registeredIds());
            return;
        }
        // Stored before the shortcuts are bound, so that a rebind in the meantime closes this
        // session.
        m_session = session;
        // KDE Plasma 5.27 binds what CreateSession brought and answers with the bound list;
        // its BindShortcuts would open System Settings at every start instead.
        if (results.contains(QStringLiteral("shortcuts"))) {
            taken(registeredIds(), results);
            return;
        }
        bind(session);
    });
    // A token of its own that stays the same from one start to the next: KDE names the
    // desktop's shortcut group after it, so the user's own choice of keys is kept there.
    if (!request->send(kInterface, QStringLiteral("CreateSession"), {},
                       {{QStringLiteral("session_handle_token"), QStringLiteral("glimso")},
                        {QStringLiteral("shortcuts"), QVariant::fromValue(shortcutList())}},
                       kCallTimeoutMs)) {
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal refused CreateSession: ") + request->error());
        // send() has returned and ended its listening, so no signal is on its way and the request
        // can go at once, after its error has been read.
        delete request;
        refuse(registeredIds());
    }
}

std::set<uint32_t> PortalHotKeyService::registeredIds() const
{
    std::set<uint32_t> ids;
    // A set, so two registrations sharing an id are reported once.
    for (const auto& [reference, registration] : m_registrations) ids.insert(registration.id);
    return ids;
}

QList<PortalShortcut> PortalHotKeyService::shortcutList() const
{
    QList<PortalShortcut> shortcuts;
    for (const auto& [reference, registration] : m_registrations) {
        PortalShortcut shortcut{shortcutId(registration.id), {}};
        const auto description = m_descriptions.find(registration.id);
        shortcut.options.insert(QStringLiteral("description"),
                                description != m_descriptions.end() ? description->second : QStringLiteral("Glimso"));
        if (registration.trigger) shortcut.options.insert(QStringLiteral("preferred_trigger"), *registration.trigger);
        shortcuts << shortcut;
    }
    return shortcuts;
}

void PortalHotKeyService::taken(const std::set<uint32_t>& ids, const QVariantMap& results)
{
    QList<PortalShortcut> bound;
    // Qt leaves a nested structure like this packed in a QDBusArgument; the operators above unpack
    // it.
    results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
    QStringList described;
    // Starts with all the ids asked for and loses those the portal lists: of 1 and 2, a list with
    // just "glimso-1" leaves 2 to be refused.
    std::set<uint32_t> missing = ids;
    for (const PortalShortcut& shortcut : bound) {
        described << shortcut.id + u' ' + shortcut.options.value(QStringLiteral("trigger_description")).toString();
        for (uint32_t id : ids)
            if (shortcutId(id) == shortcut.id) missing.erase(id);
    }
    AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("shortcuts bound by the portal: ") + described.join(QStringLiteral(", ")));
    // Only a list that leaves one out says it was not bound.
    if (results.contains(QStringLiteral("shortcuts"))) refuse(missing);
}

void PortalHotKeyService::bind(const QString& session)
{
    const QList<PortalShortcut> shortcuts = shortcutList();
    // Taken along with the list that is sent, so a refusal names what was asked for even if the
    // registrations have changed since.
    const std::set<uint32_t> ids = registeredIds();
    const int attempt = m_attempt;
    auto* request = new PortalRequest(this);
    connect(request, &PortalRequest::answered, this,
            [this, request, attempt, ids](uint response, const QVariantMap& results) {
                request->deleteLater();
                // Nothing to close here: m_session already held this session, and the rebind that
                // raised m_attempt closed it.
                if (attempt != m_attempt) return;
                if (response != 0) {
                    AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts were not bound (%1)").arg(response));
                    refuse(ids);
                    return;
                }
                taken(ids, results);
            });
    if (!request->send(kInterface, QStringLiteral("BindShortcuts"),
                       {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()}, {},
                       kCallTimeoutMs)) {
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal refused BindShortcuts: ") + request->error());
        delete request;
        refuse(ids);
    }
}

void PortalHotKeyService::refuse(const std::set<uint32_t>& ids)
{
    if (!m_refused) return;
    for (uint32_t id : ids) m_refused(id);
}

void PortalHotKeyService::closeSession()
{
    // The handle is passed by reference, so it is cleared after the call and not before. A second
    // call then finds it empty and does nothing.
    closeSession(m_session);
    m_session.clear();
}

void PortalHotKeyService::closeSession(const QString& session)
{
    if (session.isEmpty()) return;
    // Sent without waiting for a reply, so neither a rebind nor the destructor is held up by the
    // portal.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(PortalRequest::service, session, QStringLiteral("org.freedesktop.portal.Session"),
                                       QStringLiteral("Close")),
        QDBus::NoBlock);
}

// Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options), read from the
// message itself: portals differ in how they type the session handle.
void PortalHotKeyService::onActivated(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2 || !m_handler) return;
    // This local hides the function of the same name, hence the glimso:: in the loop.
    const QString shortcutId = args[1].toString();
    // A press from a session already replaced, or from one that is not ours, is ignored.
    if (objectPath(args[0]) != m_session) return;
    for (const auto& [reference, registration] : m_registrations)
        if (glimso::shortcutId(registration.id) == shortcutId) {
            // Returning right after the handler means one call per press, and also that the loop
            // does not go on over m_registrations if the handler has registered or removed a
            // shortcut.
            m_handler(registration.id);
            return;
        }
}

} // namespace glimso
