#include "settings/hotkey_manager.h"

#include <QMetaObject>
#include <QPointer>
#include <mutex>

namespace glimso {

// The press callback can fire on the service's thread at any time, even while the manager
// is being destroyed. It posts only through this relay, which the destructor disconnects
// under the lock; events already posted die with the manager.
struct HotKeyManager::PressRelay {
    std::mutex mutex;
    HotKeyManager* target = nullptr;

    void post(uint32_t id)
    {
        std::lock_guard lock(mutex);
        if (!target)
            return;
        HotKeyManager* manager = target;
        QMetaObject::invokeMethod(
            manager, [manager, id] { manager->deliverPress(id); }, Qt::QueuedConnection);
    }
};

HotKeyManager::HotKeyManager(HotKeyService& service, QObject* parent)
    : QObject(parent), m_service(service), m_relay(std::make_shared<PressRelay>())
{
    m_relay->target = this;
}

HotKeyManager::~HotKeyManager()
{
    // Registrations stay until the process ends; only the way back to us is cut.
    std::lock_guard lock(m_relay->mutex);
    m_relay->target = nullptr;
}

void HotKeyManager::installHandlerOnce()
{
    if (m_handlerInstalled)
        return;
    std::weak_ptr<PressRelay> relay = m_relay;
    m_service.setPressHandler([relay](uint32_t id) {
        if (auto alive = relay.lock())
            alive->post(id);
    });
    m_service.setRefusalHandler([self = QPointer<HotKeyManager>(this)](uint32_t id) {
        if (!self) return;
        self->m_status.insert(id);
        emit self->statusChanged();
    });
    m_handlerInstalled = true;
}

bool HotKeyManager::registerHotKey(const HotKeyCombo& combo, HotKeySlot slot)
{
    installHandlerOnce();
    // Drop the old shortcut first, so a slot never holds two and a refusal leaves it empty.
    unregister(slot);

    const auto id = static_cast<uint32_t>(slot);
    m_service.describe(id, slot == HotKeySlot::capture ? tr("Capture Area") : tr("Capture Last Region Again"));
    const auto reference = m_service.registerHotKey(combo.keyCode, combo.carbonModifiers, id);
    if (reference)
        m_refs[slot] = *reference;

    if (reference)
        m_status.erase(id);
    else
        m_status.insert(id);
    emit statusChanged();
    return reference.has_value();
}

void HotKeyManager::unregister(HotKeySlot slot)
{
    const auto it = m_refs.find(slot);
    if (it == m_refs.end())
        return;
    const auto reference = it->second;
    m_refs.erase(it);
    m_service.unregisterHotKey(reference);
}

bool HotKeyManager::isFailed(HotKeySlot slot) const
{
    return m_status.contains(static_cast<uint32_t>(slot));
}

void HotKeyManager::deliverPress(uint32_t id)
{
    if (id == static_cast<uint32_t>(HotKeySlot::recapture))
        emit recapturePressed();
    else
        emit capturePressed();
}

} // namespace glimso
