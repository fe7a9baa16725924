#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace glimso {

// System-wide shortcut registration, as the hot-key manager needs it.
class HotKeyService {
public:
    using Reference = uint64_t;
    virtual ~HotKeyService() = default;

    // Installs the one press callback; it may be called on any thread with the id the
    // pressed shortcut was registered under.
    virtual void setPressHandler(std::function<void(uint32_t id)> handler) = 0;

    // Registers a shortcut (stored key code and modifier bits) under an id. Returns a
    // reference, or nothing when the system refuses it (another application holds it).
    virtual std::optional<Reference> registerHotKey(uint32_t keyCode, uint32_t modifiers,
                                                    uint32_t id) = 0;
    // What the shortcut registered under `id` does, for desktops that list the shortcuts
    // applications ask for ("Capture Area"); call before registering.
    virtual void describe(uint32_t id, const QString& text) { (void)id; (void)text; }
    virtual void unregisterHotKey(Reference reference) = 0;
    // Installs the callback for a registration that was taken at first and turned down
    // later (a desktop that asks the user before it binds), with its id; main thread.
    virtual void setRefusalHandler(std::function<void(uint32_t id)> handler) { (void)handler; }

    // Takes the Escape key (alone, whatever Caps Lock and Num Lock say) from every
    // application, so that a run that drives another application can be stopped; given back
    // with unregisterHotKey. `pressed` runs on the main thread at each press. Nothing when
    // another application holds the key.
    virtual std::optional<Reference> grabEscape(std::function<void()> pressed) = 0;

    // Whether the desktop lets an application register shortcuts at all. Where it does not
    // (Wayland without a shortcuts portal), the user binds Glimso's command in the
    // desktop's own keyboard settings.
    virtual bool registersShortcuts() const { return true; }
};

} // namespace glimso
