#pragma once

#include "platform/hotkey_service.h"
#include "settings/hotkey_combo.h"

#include <QObject>
#include <map>
#include <memory>
#include <set>

namespace glimso {

// Raw values of the slots whose last registration failed.
using HotKeyStatus = std::set<uint32_t>;

// Registers the two global shortcuts with the system, remembers which registrations
// failed and turns a press into a capture command on the main thread. The process holds
// one instance; it lives on the main thread and is only called there.
class HotKeyManager : public QObject {
    Q_OBJECT
public:
    // Name of the in-process announcement that the failed set may have changed; the
    // statusChanged() signal is that announcement.
    static constexpr const char* statusChangedName = "GlimsoHotKeyStatusChanged";

    explicit HotKeyManager(HotKeyService& service, QObject* parent = nullptr);
    ~HotKeyManager() override;

    // Replaces the slot's shortcut. On refusal the slot is left without any shortcut and
    // is marked failed. Emits statusChanged() after every attempt.
    bool registerHotKey(const HotKeyCombo& combo, HotKeySlot slot);
    void unregister(HotKeySlot slot);
    bool isFailed(HotKeySlot slot) const;
    const HotKeyStatus& status() const { return m_status; }

signals:
    void statusChanged();
    void capturePressed();
    void recapturePressed();

private:
    struct PressRelay;

    void installHandlerOnce();
    void deliverPress(uint32_t id);

    HotKeyService& m_service;
    bool m_handlerInstalled = false;
    std::map<HotKeySlot, HotKeyService::Reference> m_refs;
    HotKeyStatus m_status;
    // Shared with the service's press callback, which may outlive this object and run on
    // another thread.
    std::shared_ptr<PressRelay> m_relay;
};

} // namespace glimso
