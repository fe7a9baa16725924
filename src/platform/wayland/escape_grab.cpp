/*
 * Takes the keyboard through a layer surface on a Wayland connection of its own and calls back
 * when Escape goes down. start builds the whole State, waits for the compositor to report focus,
 * and only then makes the EscapeGrab, whose socket notifier runs readEvents from the Qt event
 * loop. The listeners get the State as their data and record in it what they learn; readEvents
 * looks at the escape flag after dispatching and schedules the callback. EscapeGrabs owns the
 * running grabs by reference.
 */
#include "platform/wayland/escape_grab.h"

#include "platform/wayland/keymap_keys.h"
#include "platform/wayland/layer_surface.h"
#include "platform/wayland/wayland_connection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace glimso {

namespace {

// A real keyboard's Escape, where the keymap cannot be read.
constexpr uint32_t kEscapeCode = 1;
constexpr int kFocusTimeoutMs = 500;
constexpr uint32_t kXkbKeymapFormat = 1;

} // namespace

// What one grab owns. The listeners keep its raw address, so it lives on the heap and changes
// owner only through its unique_ptr.
struct EscapeGrab::State {
    WaylandConnection connection;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_proxy* shell = nullptr;
    std::unique_ptr<LayerSurface> surface;
    std::function<void()> pressed;
    bool focused = false;
    bool escape = false; // pressed since the last read
    std::vector<uint32_t> escapeCodes{kEscapeCode}; // in the keyboard's keymap

    // The surface goes first, since it was made from the other objects here. connection is a
    // member, so it outlives this body, and the flush can still send the queued destroy requests.
    ~State()
    {
        surface.reset();
        if (keyboard) wl_keyboard_destroy(keyboard);
        if (shell) wl_proxy_destroy(shell);
        if (seat) wl_seat_destroy(seat);
        if (shm) wl_shm_destroy(shm);
        if (compositor) wl_compositor_destroy(compositor);
        if (connection.display) wl_display_flush(connection.display);
    }
};

namespace {

// Each keyboard that types (a virtual one numbers its keys as it likes) sends its keymap first.
void keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* s = static_cast<EscapeGrab::State*>(data);
    if (format == kXkbKeymapFormat && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            std::vector<uint32_t> codes = keyCodesOf(QByteArray(static_cast<const char*>(text), qsizetype(size)),
                                                     QStringLiteral("Escape"));
            // A keymap without an Escape key brings back code 1, so that codes from an earlier
            // keymap do not linger.
            s->escapeCodes = codes.empty() ? std::vector<uint32_t>{kEscapeCode} : std::move(codes);
            munmap(text, size);
        }
    }
    // The descriptor is handed over with the event, so it is closed on every path; otherwise each
    // keymap would leak one.
    close(fd);
}
// The connection's one surface (the enter may come while it is being shown).
void enter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { static_cast<EscapeGrab::State*>(data)->focused = true; }
void leave(void* data, wl_keyboard*, uint32_t, wl_surface*) { static_cast<EscapeGrab::State*>(data)->focused = false; }
void key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state)
{
    auto* s = static_cast<EscapeGrab::State*>(data);
    // Only a flag is set: releases are ignored, and several presses within one read end in a
    // single callback.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && std::count(s->escapeCodes.begin(), s->escapeCodes.end(), code))
        s->escape = true;
}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// Version 1 of the seat: these five events alone; the header may know more.
wl_keyboard_listener keyboardListener()
{
    wl_keyboard_listener l{};
    l.keymap = keymap;
    l.enter = enter;
    l.leave = leave;
    l.key = key;
    l.modifiers = modifiers;
    return l;
}
const wl_keyboard_listener kKeyboardListener = keyboardListener();

void registryGlobal(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t)
{
    auto* s = static_cast<EscapeGrab::State*>(data);
    const QByteArray name(interface);
    if (name == wl_seat_interface.name && !s->seat)
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, id, &wl_seat_interface, 1));
    else if (name == wl_compositor_interface.name)
        s->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, id, &wl_compositor_interface, 1));
    else if (name == wl_shm_interface.name)
        s->shm = static_cast<wl_shm*>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    else if (name == LayerSurface::shellInterface().name)
        s->shell = static_cast<wl_proxy*>(wl_registry_bind(registry, id, &LayerSurface::shellInterface(), 1));
}
void registryGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {registryGlobal, registryGlobalRemove};

} // namespace

// An early return destroys the state and with it whatever was bound so far, so a failed start
// keeps no surface. The keyboard listener is attached before the surface is shown, or the first
// keymap and enter events could be missed.
std::unique_ptr<EscapeGrab> EscapeGrab::start(std::function<void()> pressed)
{
    auto state = std::make_unique<State>();
    state->pressed = std::move(pressed);
    if (!state->connection.open(&kRegistryListener, state.get())) return nullptr;
    if (!state->seat || !state->shell || !state->compositor || !state->shm) return nullptr;
    state->keyboard = wl_seat_get_keyboard(state->seat);
    wl_keyboard_add_listener(state->keyboard, &kKeyboardListener, state.get());
    state->surface = LayerSurface::show({&state->connection, state->compositor, state->shm, state->shell},
                                        {nullptr, /*fill*/ false, /*pointer*/ false, /*keyboard*/ true},
                                        "glimso-escape");
    if (!state->surface) return nullptr;
    // The keyboard is ours only once the compositor says so (a locked screen keeps it).
    State* s = state.get();
    if (!state->connection.dispatchUntil([s] { return s->focused; }, kFocusTimeoutMs)) return nullptr;
    state->escape = false; // a press from before the grab
    return std::unique_ptr<EscapeGrab>(new EscapeGrab(std::move(state)));
}

EscapeGrab::EscapeGrab(std::unique_ptr<State> state) : m_state(std::move(state))
{
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_state->connection.display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EscapeGrab::readEvents);
}

EscapeGrab::~EscapeGrab() = default;

void EscapeGrab::readEvents()
{
    wl_display* display = m_state->connection.display;
    const auto broken = [this] { m_notifier->setEnabled(false); }; // the compositor went: no more keys
    // Reading must be announced first, and that fails while events are still queued, so those are
    // dispatched until the queue is empty. They may set the escape flag too, which is why it is
    // looked at only further down.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return broken();
    wl_display_flush(display);
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) return broken();
    if (!m_state->escape) return;
    // Cleared before the callback is scheduled, so one press is reported once. The timer has this
    // object as its context and is dropped if the grab is destroyed first.
    m_state->escape = false;
    // From the event loop: the handler may end this grab.
    QTimer::singleShot(0, this, [this] {
        if (m_state->pressed) m_state->pressed();
    });
}

// A reference is used up only when the grab succeeded, and m_next never goes back, so a released
// reference is not handed out again.
std::optional<HotKeyService::Reference> EscapeGrabs::grab(std::function<void()> pressed)
{
    auto grab = EscapeGrab::start(std::move(pressed));
    if (!grab) return std::nullopt;
    const HotKeyService::Reference reference = m_next++;
    m_grabs[reference] = std::move(grab);
    return reference;
}

// Erasing destroys the grab along with its surface and keyboard object; a second release of the
// same reference finds nothing and returns false.
bool EscapeGrabs::release(HotKeyService::Reference reference) { return m_grabs.erase(reference) > 0; }

} // namespace glimso
