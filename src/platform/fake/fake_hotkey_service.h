#pragma once

#include "platform/hotkey_service.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace glimso {

// A scriptable stand-in for the system's shortcut registry. Safe to press from any thread.
class FakeHotKeyService : public HotKeyService {
public:
    struct Combo {
        uint32_t keyCode = 0;
        uint32_t modifiers = 0;
        friend auto operator<=>(const Combo&, const Combo&) = default;
    };

    // Another application holds the combination: registering it is refused.
    void holdByOtherApplication(uint32_t keyCode, uint32_t modifiers);
    void releaseByOtherApplication(uint32_t keyCode, uint32_t modifiers);

    // A desktop that takes no shortcuts from applications (Wayland): every registration
    // is refused.
    void setRegistersShortcuts(bool registers) { m_registers = registers; }
    bool registersShortcuts() const override { return m_registers; }

    bool handlerInstalled() const;
    int handlerInstallCount() const;
    std::map<uint32_t, Combo> registered() const; // id -> combination

    // Fires the handler for the id registered under the combination, if any.
    bool press(uint32_t keyCode, uint32_t modifiers);
    // Delivers an id straight to the handler, as the system would; false without handler.
    bool pressId(uint32_t id);

    // Turns the registration under `id` down after the fact, as a desktop that asks the
    // user would; false without a refusal handler.
    bool refuseLater(uint32_t id);

    // Escape: whether a grab is held, and a press delivered to it (false when none is held).
    bool escapeGrabbed() const;
    bool pressEscape();
    void holdEscapeByOtherApplication(bool held);

    void setPressHandler(std::function<void(uint32_t id)> handler) override;
    void setRefusalHandler(std::function<void(uint32_t id)> handler) override { m_refusalHandler = std::move(handler); }
    std::optional<Reference> registerHotKey(uint32_t keyCode, uint32_t modifiers,
                                            uint32_t id) override;
    void unregisterHotKey(Reference reference) override;
    std::optional<Reference> grabEscape(std::function<void()> pressed) override;

private:
    struct Registration {
        Combo combo;
        uint32_t id = 0;
    };

    mutable std::mutex m_mutex;
    std::function<void(uint32_t)> m_handler;
    std::function<void(uint32_t)> m_refusalHandler;
    int m_handlerInstalls = 0;
    std::set<Combo> m_heldElsewhere;
    std::map<Reference, Registration> m_registrations;
    std::map<Reference, std::function<void()>> m_escapeGrabs;
    bool m_escapeHeldElsewhere = false;
    bool m_registers = true;
    Reference m_nextReference = 1;
};

} // namespace glimso
