/*
 * Turns key combinations into passive grabs on the root window and calls back when one is pressed.
 * Registration resolves a key to key codes, grabs them in every lock variant and keeps the result
 * in m_registrations; processEvents later matches incoming presses against those stored grabs. A
 * keyboard change reloads m_symbols and m_masks first and then grabs everything again, since both
 * decide which codes and modifier bits are asked for. The stored grabs are also what gets
 * released, so they must list exactly what the server granted.
 */
#include "platform/x11/x11_hotkey_service.h"

#include "platform/key_symbols.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>

namespace glimso {

// The key symbols are allocated from the member, as the parameter has already been moved from;
// this relies on m_connection being declared before m_symbols.
X11HotKeyService::X11HotKeyService(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_symbols(xcb_key_symbols_alloc(m_connection->get()))
{
    loadKeyboard();
    // Without an application object there is no notifier, and events wait until processEvents is
    // called by hand.
    if (QCoreApplication::instance()) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection->get()),
                                                       QSocketNotifier::Read);
        // The notifier is also the context object, so the connection, whose lambda holds `this`,
        // ends with it.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { processEvents(); });
    }
}

X11HotKeyService::~X11HotKeyService()
{
    // The notifier goes first so that no event is handled while the registrations are being torn
    // down.
    m_notifier.reset();
    for (const auto& [reference, registration] : m_registrations) ungrab(registration);
    xcb_flush(m_connection->get());
    if (m_symbols) xcb_key_symbols_free(m_symbols);
}

// Rebuilds m_masks from the server's modifier map. If the reply fails or there are no key symbols,
// the masks from before stay in force.
void X11HotKeyService::loadKeyboard()
{
    xcb_connection_t* c = m_connection->get();
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply || !m_symbols) return;
    std::array<std::vector<uint32_t>, 8> keySyms;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    // The map has eight rows, one per modifier bit, of perModifier codes each. With 4 codes per
    // row, Control (row 2) occupies codes[8] to codes[11]. A code of zero marks an unused slot and
    // is skipped.
    for (int m = 0; m < 8; ++m)
        for (int k = 0; k < perModifier; ++k)
            if (const xcb_keycode_t code = codes[m * perModifier + k])
                keySyms[m].push_back(xcb_key_symbols_get_keysym(m_symbols, code, 0));
    m_masks = ModifierMasks::fromModifierMap(keySyms);
}

void X11HotKeyService::setPressHandler(std::function<void(uint32_t id)> handler)
{
    m_handler = std::move(handler);
}

// Fills registration.grabs with all variants or leaves it empty; there is no partly grabbed
// result. It drops the old list without releasing it, so a registration that already holds grabs
// must go through ungrab first, as regrabAll does.
bool X11HotKeyService::grab(Registration& registration)
{
    registration.grabs.clear();
    const std::optional<uint32_t> sym =
        registration.keySym ? registration.keySym : keySymForKeyCode(registration.keyCode);
    if (!sym || !m_symbols || !m_connection->alive()) return false;
    std::vector<xcb_keycode_t> keyCodes;
    // One symbol can sit on several keys, and the same code may be reported more than once.
    // Duplicates are dropped so that each code is grabbed once per variant. The array comes from
    // malloc and ends with XCB_NO_SYMBOL.
    if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(m_symbols, *sym)) {
        for (xcb_keycode_t* k = found; *k != XCB_NO_SYMBOL; ++k)
            if (std::find(keyCodes.begin(), keyCodes.end(), *k) == keyCodes.end()) keyCodes.push_back(*k);
        free(found);
    }
    if (keyCodes.empty()) return false;

    xcb_connection_t* c = m_connection->get();
    const uint16_t modifiers = m_masks.forStoredModifiers(registration.modifiers);
    // All requests go out before any answer is awaited, so two key codes with four lock variants
    // make eight grabs for about one round trip instead of eight.
    std::vector<std::pair<Grab, xcb_void_cookie_t>> attempts;
    for (xcb_keycode_t keyCode : keyCodes)
        for (uint16_t variant : m_masks.lockVariants()) {
            const Grab g{keyCode, static_cast<uint16_t>(modifiers | variant)};
            attempts.emplace_back(g, xcb_grab_key_checked(c, 1, m_connection->root(), g.modifiers,
                                                          g.keyCode, XCB_GRAB_MODE_ASYNC,
                                                          XCB_GRAB_MODE_ASYNC));
        }
    bool refused = false;
    for (const auto& [g, cookie] : attempts) {
        // Every cookie is checked even after a refusal, because the grabs that did succeed must be
        // known to be undone.
        XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        // BadAccess (10): another client holds this variant. Any other error refuses too.
        if (error) refused = true;
        else registration.grabs.push_back(g);
    }
    // Events read while waiting for the checks sit in xcb's queue now, where the socket
    // notifier would not see them.
    scheduleEvents();
    if (refused) {
        ungrab(registration);
        registration.grabs.clear();
        xcb_flush(c);
        return false;
    }
    return true;
}

void X11HotKeyService::ungrab(const Registration& registration)
{
    for (const Grab& g : registration.grabs)
        xcb_ungrab_key(m_connection->get(), g.keyCode, m_connection->root(), g.modifiers);
}

std::optional<HotKeyService::Reference>
X11HotKeyService::registerHotKey(uint32_t keyCode, uint32_t modifiers, uint32_t id)
{
    // Registrations made by symbol are left out: grabEscape stores key code 0 and modifiers 0,
    // which would otherwise look like a real combination.
    const bool ours = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) {
        return !r.second.keySym && r.second.keyCode == keyCode && r.second.modifiers == modifiers;
    });
    if (ours) return std::nullopt; // the server would let us grab it twice; we do not
    Registration registration{id, keyCode, modifiers, {}};
    if (!grab(registration)) return std::nullopt;
    // References are used up only by successful grabs and start at 1.
    const Reference reference = m_nextReference++;
    m_registrations.emplace(reference, std::move(registration));
    return reference;
}

std::optional<HotKeyService::Reference> X11HotKeyService::grabEscape(std::function<void()> pressed)
{
    constexpr uint32_t escapeKeySym = 0xff1b; // XK_Escape
    // The key code 0 is a placeholder; grab goes by the symbol when there is one. The id is not
    // reported either as long as `pressed` is set, since handleKeyPress then calls that instead.
    Registration registration{0, 0, 0, {}, escapeKeySym, std::move(pressed)};
    if (!grab(registration)) return std::nullopt;
    xcb_flush(m_connection->get());
    const Reference reference = m_nextReference++;
    m_registrations.emplace(reference, std::move(registration));
    return reference;
}

void X11HotKeyService::unregisterHotKey(Reference reference)
{
    const auto it = m_registrations.find(reference);
    if (it == m_registrations.end()) return;
    ungrab(it->second);
    m_registrations.erase(it);
    xcb_flush(m_connection->get());
}

void X11HotKeyService::regrabAll()
{
    for (auto& [reference, registration] : m_registrations) {
        // Each stored grab carries its own code and modifier bits, so the old ones can still be
        // released after loadKeyboard has replaced the masks.
        ungrab(registration);
        // A key that left the map, or that someone else took meanwhile, stays without grab
        // until it is registered again.
        grab(registration);
    }
    xcb_flush(m_connection->get());
}

// Finds the registration for a press and calls its handler. At most one handler runs per press.
void X11HotKeyService::handleKeyPress(xcb_keycode_t keyCode, uint16_t state, xcb_timestamp_t time)
{
    // A held key sends, say, release and press both at time 5000; the press is dropped because
    // processEvents has just noted that release.
    if (keyCode == m_lastReleaseKey && time == m_lastReleaseTime) return; // auto-repeat
    const uint16_t pressed = m_masks.significant(state);
    for (const auto& [reference, registration] : m_registrations) {
        const bool match = std::any_of(registration.grabs.begin(), registration.grabs.end(),
                                       [&](const Grab& g) {
                                           // Both sides pass through significant(), so a grab made
                                           // for a lock variant compares equal whatever the lock
                                           // state is at the press.
                                           return g.keyCode == keyCode
                                               && m_masks.significant(g.modifiers) == pressed;
                                       });
        if (match) {
            // A copy: the press may release the grab, and with it this registration.
            if (const auto pressed = registration.onPress) pressed();
            else if (m_handler) m_handler(registration.id);
            // The loop must end here: the handler may have erased entries from m_registrations,
            // which would leave the iterator invalid.
            return;
        }
    }
}

void X11HotKeyService::scheduleEvents()
{
    // Queued, so handlers never run inside grab, while its caller has yet to store the
    // registration. The call is dropped if the notifier is destroyed first.
    if (m_notifier)
        QMetaObject::invokeMethod(m_notifier.get(), [this] { processEvents(); }, Qt::QueuedConnection);
}

void X11HotKeyService::processEvents()
{
    xcb_connection_t* c = m_connection->get();
    // Reads until the queue is empty, as the notifier reports new socket data, not events xcb has
    // already buffered.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
        // The top bit only marks events sent by another client with SendEvent; masking it leaves
        // the event type.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            handleKeyPress(e->detail, e->state, e->time);
            break;
        }
        case XCB_KEY_RELEASE: {
            const auto* e = reinterpret_cast<const xcb_key_release_event_t*>(event.get());
            m_lastReleaseKey = e->detail;
            m_lastReleaseTime = e->time;
            break;
        }
        case XCB_MAPPING_NOTIFY: {
            auto* e = reinterpret_cast<xcb_mapping_notify_event_t*>(event.get());
            // A remapped mouse button changes neither key codes nor modifiers.
            if (e->request == XCB_MAPPING_POINTER) break;
            // New key codes or modifier bits: the grabs must follow the keys.
            if (m_symbols) xcb_refresh_keyboard_mapping(m_symbols, e);
            loadKeyboard();
            regrabAll();
            break;
        }
        default:
            break; // errors of unchecked requests and other events are of no use here
        }
    }
    // The socket of a broken connection stays readable, so the notifier would keep firing without
    // end.
    if (!m_connection->alive() && m_notifier) m_notifier->setEnabled(false);
}

} // namespace glimso
