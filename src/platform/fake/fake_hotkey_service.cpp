/*
 * Keeps shortcut registrations and Escape grabs in two maps keyed by reference, and lets a test
 * play the user pressing keys. Registering fails when the combination is held elsewhere, already
 * registered, or shortcuts are switched off. A press looks up its target under the lock, copies
 * the callback, and runs it after unlocking, on the thread that pressed.
 */
#include "platform/fake/fake_hotkey_service.h"

#include <algorithm>

namespace glimso {

void FakeHotKeyService::holdByOtherApplication(uint32_t keyCode, uint32_t modifiers)
{
    std::lock_guard lock(m_mutex);
    m_heldElsewhere.insert({keyCode, modifiers});
}

void FakeHotKeyService::releaseByOtherApplication(uint32_t keyCode, uint32_t modifiers)
{
    std::lock_guard lock(m_mutex);
    m_heldElsewhere.erase({keyCode, modifiers});
}

bool FakeHotKeyService::handlerInstalled() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_handler);
}

int FakeHotKeyService::handlerInstallCount() const
{
    std::lock_guard lock(m_mutex);
    return m_handlerInstalls;
}

std::map<uint32_t, FakeHotKeyService::Combo> FakeHotKeyService::registered() const
{
    std::lock_guard lock(m_mutex);
    std::map<uint32_t, Combo> byId;
    // Turned round from reference to id. If two registrations share an id, the one with the higher
    // reference, the later one, is kept.
    for (const auto& [reference, registration] : m_registrations)
        byId[registration.id] = registration.combo;
    return byId;
}

bool FakeHotKeyService::press(uint32_t keyCode, uint32_t modifiers)
{
    std::function<void(uint32_t)> handler;
    uint32_t id = 0;
    {
        std::lock_guard lock(m_mutex);
        const Combo combo{keyCode, modifiers};
        const auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                                     [&](const auto& entry) { return entry.second.combo == combo; });
        if (it == m_registrations.end() || !m_handler)
            return false;
        // Copied, because another thread may replace the handler once the lock is gone.
        handler = m_handler;
        id = it->second.id;
    }
    // Called unlocked so a handler may call back into the service.
    handler(id);
    return true;
}

bool FakeHotKeyService::pressId(uint32_t id)
{
    std::function<void(uint32_t)> handler;
    {
        std::lock_guard lock(m_mutex);
        // Only the handler is checked, not the id: one that was never registered is delivered too.
        if (!m_handler)
            return false;
        handler = m_handler;
    }
    handler(id);
    return true;
}

void FakeHotKeyService::setPressHandler(std::function<void(uint32_t id)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
    // Counts every call, including one that clears the handler with an empty function.
    ++m_handlerInstalls;
}

std::optional<HotKeyService::Reference>
FakeHotKeyService::registerHotKey(uint32_t keyCode, uint32_t modifiers, uint32_t id)
{
    std::lock_guard lock(m_mutex);
    const Combo combo{keyCode, modifiers};
    if (!m_registers || m_heldElsewhere.contains(combo))
        return std::nullopt;
    // Like the real registries, one combination can be registered only once.
    const bool taken = std::any_of(m_registrations.begin(), m_registrations.end(),
                                   [&](const auto& entry) { return entry.second.combo == combo; });
    if (taken)
        return std::nullopt;
    // Shortcuts and Escape grabs draw on the same counter, so a reference belongs to at most one
    // of the two maps.
    const Reference reference = m_nextReference++;
    m_registrations[reference] = {combo, id};
    return reference;
}

void FakeHotKeyService::unregisterHotKey(Reference reference)
{
    std::lock_guard lock(m_mutex);
    // Erasing an absent key does nothing, so both maps can be tried without knowing which kind the
    // reference is, and a repeated call is harmless.
    m_registrations.erase(reference);
    m_escapeGrabs.erase(reference);
}

std::optional<HotKeyService::Reference> FakeHotKeyService::grabEscape(std::function<void()> pressed)
{
    std::lock_guard lock(m_mutex);
    // Stops new grabs only; those already held stay and still receive presses.
    if (m_escapeHeldElsewhere) return std::nullopt;
    const Reference reference = m_nextReference++;
    m_escapeGrabs[reference] = std::move(pressed);
    return reference;
}

bool FakeHotKeyService::escapeGrabbed() const
{
    std::lock_guard lock(m_mutex);
    return !m_escapeGrabs.empty();
}

bool FakeHotKeyService::pressEscape()
{
    std::function<void()> pressed;
    {
        std::lock_guard lock(m_mutex);
        if (m_escapeGrabs.empty()) return false;
        // The highest reference is the newest grab. With grabs 3 and 5 held, 5 gets the press;
        // once 5 is unregistered, 3 does.
        pressed = m_escapeGrabs.rbegin()->second;
    }
    // Runs unlocked, so the callback may release its own grab. An empty callback still counts as a
    // delivered press.
    if (pressed) pressed();
    return true;
}

void FakeHotKeyService::holdEscapeByOtherApplication(bool held)
{
    std::lock_guard lock(m_mutex);
    m_escapeHeldElsewhere = held;
}

bool FakeHotKeyService::refuseLater(uint32_t id)
{
    if (!m_refusalHandler) return false;
    // The registration itself stays in place until unregisterHotKey() is called for it.
    m_refusalHandler(id);
    return true;
}

} // namespace glimso
