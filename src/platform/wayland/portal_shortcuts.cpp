#include "platform/wayland/portal_shortcuts.h"

#include "core/modifier_bits.h"
#include "diagnostics/app_log.h"
#include "platform/key_symbols.h"
#include "platform/wayland/portal_screenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <QTimer>

namespace glimso {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString shortcutId(uint32_t id) { return QStringLiteral("glimso-%1").arg(id); }

QString newToken() { return QStringLiteral("glimso%1").arg(QRandomGenerator::global()->generate()); }

} // namespace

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
    const std::optional<QString> key = keySymNameForKeyCode(keyCode);
    if (!key) return std::nullopt;
    QStringList parts;
    if (modifiers & ModifierBits::control) parts << QStringLiteral("CTRL");
    if (modifiers & ModifierBits::option) parts << QStringLiteral("ALT");
    if (modifiers & ModifierBits::shift) parts << QStringLiteral("SHIFT");
    if (modifiers & ModifierBits::command) parts << QStringLiteral("LOGO");
    parts << *key;
    return parts.join(u'+');
}

bool offered()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kInterface << QStringLiteral("version");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace PortalShortcuts

PortalHotKeyService::PortalHotKeyService()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    if (!QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                                               SLOT(onActivated(QDBusMessage))))
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal's presses cannot be listened for"));
}

PortalHotKeyService::~PortalHotKeyService() { closeSession(); }

void PortalHotKeyService::setPressHandler(std::function<void(uint32_t id)> handler) { m_handler = std::move(handler); }

std::optional<HotKeyService::Reference> PortalHotKeyService::registerHotKey(uint32_t keyCode, uint32_t modifiers,
                                                                           uint32_t id)
{
    const Reference reference = m_nextReference++;
    m_registrations[reference] = {id, PortalShortcuts::trigger(keyCode, modifiers)};
    scheduleBind();
    return reference;
}

void PortalHotKeyService::unregisterHotKey(Reference reference)
{
    if (m_registrations.erase(reference)) scheduleBind();
}

// Registrations come in bursts (both shortcuts at start, or one replaced by another):
// they are bound together once the burst is over.
void PortalHotKeyService::scheduleBind()
{
    if (m_bindScheduled) return;
    m_bindScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_bindScheduled = false;
        closeSession();
        if (!m_registrations.empty()) startSession();
    });
}

bool PortalHotKeyService::request(const QString& method, const QList<QVariant>& arguments, QVariantMap options,
                                  const char* slot)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Listened for before the call, so that the answer cannot be missed.
    bus.connect(kService, PortalScreenshot::requestPath(bus.baseService(), token), kRequestInterface,
                QStringLiteral("Response"), this, slot);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    for (const QVariant& argument : arguments) call << argument;
    call << options;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ErrorMessage) return true;
    bus.disconnect(kService, PortalScreenshot::requestPath(bus.baseService(), token), kRequestInterface,
                   QStringLiteral("Response"), this, slot);
    AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal refused %1: %2").arg(method, reply.errorMessage()));
    return false;
}

void PortalHotKeyService::startSession()
{
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), newToken()}},
            SLOT(onSessionCreated(uint, QVariantMap)));
}

void PortalHotKeyService::closeSession()
{
    if (m_session.isEmpty()) return;
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                                       QStringLiteral("Close")),
        QDBus::NoBlock);
    m_session.clear();
}

void PortalHotKeyService::onSessionCreated(uint response, const QVariantMap& results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    const QString session = handle.canConvert<QDBusObjectPath>() && handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                ? handle.value<QDBusObjectPath>().path()
                                : handle.toString();
    if (response != 0 || session.isEmpty()) {
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts portal made no session (%1)").arg(response));
        return;
    }
    closeSession(); // a session of an earlier burst, should two overlap
    m_session = session;
    QList<PortalShortcut> shortcuts;
    for (const auto& [reference, registration] : m_registrations) {
        PortalShortcut shortcut{shortcutId(registration.id), {}};
        shortcut.options.insert(QStringLiteral("description"),
                                m_descriptions.count(registration.id) ? m_descriptions[registration.id]
                                                                      : QStringLiteral("Glimso"));
        if (registration.trigger) shortcut.options.insert(QStringLiteral("preferred_trigger"), *registration.trigger);
        shortcuts << shortcut;
    }
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
            SLOT(onBound(uint, QVariantMap)));
}

void PortalHotKeyService::onBound(uint response, const QVariantMap& results)
{
    if (response != 0) {
        AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("the shortcuts were not bound (%1)").arg(response));
        return;
    }
    QList<PortalShortcut> bound;
    results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> bound;
    QStringList described;
    for (const PortalShortcut& shortcut : bound)
        described << shortcut.id + u' ' + shortcut.options.value(QStringLiteral("trigger_description")).toString();
    AppLog::info(QStringLiteral("hotkeys"), QStringLiteral("shortcuts bound by the portal: ") + described.join(QStringLiteral(", ")));
}

// Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options), read from the
// message itself: portals differ in how they type the session handle.
void PortalHotKeyService::onActivated(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2 || !m_handler) return;
    const QVariant handle = args[0];
    const QString session = handle.userType() == qMetaTypeId<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                                 : handle.toString();
    const QString shortcutId = args[1].toString();
    if (session != m_session) return;
    for (const auto& [reference, registration] : m_registrations)
        if (glimso::shortcutId(registration.id) == shortcutId) {
            m_handler(registration.id);
            return;
        }
}

} // namespace glimso
