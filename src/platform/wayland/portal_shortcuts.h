#pragma once

#include "platform/hotkey_service.h"
#include "platform/wayland/escape_grab.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>
#include <map>
#include <set>

namespace glimso {

// One shortcut as the GlobalShortcuts portal speaks of it: an id and its options
// ("description", "preferred_trigger", "trigger_description").
struct PortalShortcut {
    QString id;
    QVariantMap options;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

namespace PortalShortcuts {

// The XDG trigger for a stored combination ("CTRL+ALT+p", "CTRL+ALT+LOGO+F5"); nothing for
// a key without a name, which the user then sets in the desktop's dialog.
std::optional<QString> trigger(uint32_t keyCode, uint32_t modifiers);

// Whether the session bus's portal offers global shortcuts (org.freedesktop.portal.
// GlobalShortcuts). Asks the portal, waiting at most a second.
bool offered();

} // namespace PortalShortcuts

// Global shortcuts through the desktop portal, where a Wayland desktop offers it (KDE
// Plasma, GNOME 48): the desktop binds them, usually after asking the user, and reports
// each press. Registration cannot be refused on the spot: the portal answers later, and a
// refusal reaches the refusal handler. Every change binds the whole set again in a fresh
// session. Main thread.
class PortalHotKeyService : public QObject, public HotKeyService {
    Q_OBJECT
public:
    PortalHotKeyService();
    ~PortalHotKeyService() override;

    void setPressHandler(std::function<void(uint32_t id)> handler) override;
    void setRefusalHandler(std::function<void(uint32_t id)> handler) override { m_refused = std::move(handler); }
    std::optional<Reference> registerHotKey(uint32_t keyCode, uint32_t modifiers, uint32_t id) override;
    void unregisterHotKey(Reference reference) override;
    // Escape through the layer shell, where the compositor has one (KWin).
    std::optional<Reference> grabEscape(std::function<void()> pressed) override
    {
        return m_escape.grab(std::move(pressed));
    }
    void describe(uint32_t id, const QString& text) override { m_descriptions[id] = text; }

private slots:
    void onActivated(const QDBusMessage& message);

private:
    struct Registration {
        uint32_t id = 0;
        std::optional<QString> trigger;
    };
    void scheduleBind();
    void startSession();
    QList<PortalShortcut> shortcutList() const;
    // The portal's answer listing the bound shortcuts: logged, the missing ones refused.
    void taken(const std::set<uint32_t>& ids, const QVariantMap& results);
    void bind(const QString& session);
    void closeSession();
    void closeSession(const QString& session);
    std::set<uint32_t> registeredIds() const;
    void refuse(const std::set<uint32_t>& ids);

    std::function<void(uint32_t)> m_handler;
    std::function<void(uint32_t)> m_refused;
    std::map<Reference, Registration> m_registrations;
    std::map<uint32_t, QString> m_descriptions;
    Reference m_nextReference = 1;
    QString m_session; // the bound session's handle, once the portal has made it
    int m_attempt = 0; // answers to an earlier attempt than this are stale
    bool m_bindScheduled = false;
    EscapeGrabs m_escape;
};

} // namespace glimso

Q_DECLARE_METATYPE(glimso::PortalShortcut)
