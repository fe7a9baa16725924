#pragma once

#include "platform/hotkey_service.h"
#include "platform/x11/modifier_masks.h"
#include "platform/x11/x11_connection.h"

#include <xcb/xcb_keysyms.h>

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace glimso {

// Global shortcuts as passive key grabs on the root window, one per key code and
// Caps Lock / Num Lock variant. Needs a connection of its own: key presses arrive as
// events on it, read on the main thread when its socket becomes readable. Main thread.
class X11HotKeyService : public HotKeyService {
public:
    explicit X11HotKeyService(std::shared_ptr<X11Connection> connection);
    ~X11HotKeyService() override;

    void setPressHandler(std::function<void(uint32_t id)> handler) override;
    // Refused when the key has no place in the keyboard map, when Glimso already holds the
    // combination, or when another client holds any variant (the grabs made so far are
    // undone).
    std::optional<Reference> registerHotKey(uint32_t keyCode, uint32_t modifiers,
                                            uint32_t id) override;
    void unregisterHotKey(Reference reference) override;
    std::optional<Reference> grabEscape(std::function<void()> pressed) override;

    // Handles every event waiting on the connection. The socket notifier calls it; tests
    // without an event loop may call it themselves.
    void processEvents();

private:
    struct Grab {
        xcb_keycode_t keyCode;
        uint16_t modifiers;
    };
    struct Registration {
        uint32_t id;
        uint32_t keyCode;   // stored form
        uint32_t modifiers; // stored form
        std::vector<Grab> grabs;
        std::optional<uint32_t> keySym;  // a key outside the stored codes (Escape)
        std::function<void()> onPress;   // instead of the press handler
    };

    void loadKeyboard();
    bool grab(Registration& registration);
    void ungrab(const Registration& registration);
    void regrabAll();
    void handleKeyPress(xcb_keycode_t keyCode, uint16_t state, xcb_timestamp_t time);
    void scheduleEvents();

    std::shared_ptr<X11Connection> m_connection;
    xcb_key_symbols_t* m_symbols = nullptr;
    ModifierMasks m_masks;
    std::map<Reference, Registration> m_registrations;
    Reference m_nextReference = 1;
    std::function<void(uint32_t)> m_handler;
    // Auto-repeat sends release and press with one timestamp; such a press is not new.
    xcb_keycode_t m_lastReleaseKey = 0;
    xcb_timestamp_t m_lastReleaseTime = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace glimso
