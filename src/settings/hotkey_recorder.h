#pragma once

#include "settings/hotkey_combo.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace glimso {

class AppSettings;
class HotKeyManager;

// Records a new global shortcut for one slot: start() frees the slot's shortcut so that
// pressing it reaches the recorder, the next acceptable key press is checked against the
// other slot and registered, and leaving recording always registers the slot's shortcut
// again. The widget around it only feeds key presses and shows the state. Main thread.
class HotKeyRecorder : public QObject {
    Q_OBJECT
public:
    // What the message place of the row shows.
    enum class MessageKind { none, error, taken };
    struct Message {
        MessageKind kind = MessageKind::none;
        QString text;
    };

    // `updateMenu` refreshes the status menu after a new shortcut was stored; the caller's
    // closure decides what to do once the menu is gone.
    HotKeyRecorder(AppSettings& settings, HotKeyManager& hotKeys, HotKeySlot slot,
                   std::function<void()> updateMenu, QObject* parent = nullptr);
    ~HotKeyRecorder() override;

    void start();
    void stop();
    // Checks `combo` against the other slot, registers it and stores it on success; on a
    // refusal the slot's current shortcut is registered again.
    void apply(const HotKeyCombo& combo);

    // A key press while recording (nothing: a key that has no stored code). Escape ends
    // recording; a press without Ctrl, Alt or Super keeps it going with a hint.
    void handleKeyPress(const std::optional<KeyPress>& press);

    bool recording() const { return m_recording; }
    std::optional<QString> error() const;
    bool taken() const { return m_taken; }

    HotKeySlot slot() const { return m_slot; }
    HotKeyCombo current() const;
    HotKeyCombo defaultCombo() const;

    Message message() const;
    QString buttonTitle() const;
    // The reset arrow: only while the slot differs from its default and not recording.
    bool showsReset() const;
    QString resetToolTip() const;

signals:
    // Anything shown changed: recording, the message, taken or the stored shortcut.
    void stateChanged();

private:
    // Why the last key or shortcut was turned down. A refusal about a shortcut keeps the
    // shortcut, so it can be checked again when either slot changes.
    struct Refusal {
        enum Kind { needsModifier, notAKey, usedByGlimso, usedElsewhere } kind;
        HotKeyCombo combo;
    };

    HotKeyCombo other() const;
    void store(const HotKeyCombo& combo);
    void refreshTaken();
    void recheckRefusal();

    AppSettings& m_settings;
    HotKeyManager& m_hotKeys;
    HotKeySlot m_slot;
    std::function<void()> m_updateMenu;
    bool m_recording = false;
    std::optional<Refusal> m_refusal;
    bool m_taken = false;
};

} // namespace glimso
