#pragma once

#include "platform/hotkey_service.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

namespace glimso {

// Escape for the whole desktop on a Wayland compositor with the layer shell (wlroots,
// KWin): a transparent surface that takes the keyboard from every window while it is
// shown, so that a run driving another application can be stopped. Every key goes to it
// meanwhile; Escape (by the keymap of the keyboard that types) calls back, the rest is
// dropped. The keyboard returns to the window
// that had it when the grab ends. A connection of its own, read by the main loop.
class EscapeGrab : public QObject {
    Q_OBJECT
public:
    // Nothing where the compositor has no layer shell or does not give the keyboard.
    static std::unique_ptr<EscapeGrab> start(std::function<void()> pressed);
    ~EscapeGrab() override;

    struct State;

private:
    explicit EscapeGrab(std::unique_ptr<State> state);
    void readEvents();
    std::unique_ptr<State> m_state;
    QSocketNotifier* m_notifier = nullptr;
};

// The Escape grabs of a Wayland hot-key service, by their references (from a range that no
// shortcut's takes).
class EscapeGrabs {
public:
    std::optional<HotKeyService::Reference> grab(std::function<void()> pressed);
    // False when `reference` is no grab of these.
    bool release(HotKeyService::Reference reference);

private:
    std::map<HotKeyService::Reference, std::unique_ptr<EscapeGrab>> m_grabs;
    HotKeyService::Reference m_next = HotKeyService::Reference(1) << 48;
};

} // namespace glimso
