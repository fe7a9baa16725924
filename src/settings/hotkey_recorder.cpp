/*
 * Drives the recording of a shortcut with three pieces of state: whether it is recording, why the
 * last attempt was turned down, and whether the slot's registration failed. The settings hold the
 * shortcut that counts, and the system registration is brought back in line with them when
 * recording ends. A key press passes from handleKeyPress() to apply(), which tries the combination
 * on the system before storing it. Changes are announced through stateChanged(), after which the
 * view reads everything again.
 */
#include "settings/hotkey_recorder.h"

#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"
#include "settings/key_labels.h"

namespace glimso {

HotKeyRecorder::HotKeyRecorder(AppSettings& settings, HotKeyManager& hotKeys, HotKeySlot slot,
                               std::function<void()> updateMenu, QObject* parent)
    : QObject(parent), m_settings(settings), m_hotKeys(hotKeys), m_slot(slot),
      m_updateMenu(std::move(updateMenu))
{
    // A registration may have failed before this object existed, and no signal will repeat that,
    // so the mark is fetched once here.
    m_taken = m_hotKeys.isFailed(m_slot);
    connect(&m_hotKeys, &HotKeyManager::statusChanged, this, &HotKeyRecorder::refreshTaken);
    // Either slot may change from the other row, a reset or the command line.
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& property) {
        // The refusal is checked before the announcement, so a listener never reads a message that
        // has just become outdated.
        if (property == QLatin1String("hotKey") || property == QLatin1String("recaptureHotKey")) {
            recheckRefusal();
            emit stateChanged();
        }
    });
}

// Going away while recording must not leave the slot without its shortcut. The status
// announcement that registration makes must not come back into an object going away.
HotKeyRecorder::~HotKeyRecorder()
{
    disconnect(&m_hotKeys, nullptr, this, nullptr);
    disconnect(&m_settings, nullptr, this, nullptr);
    if (m_recording) {
        m_recording = false;
        m_hotKeys.registerHotKey(current(), m_slot);
    }
}

// Read from the settings on each call, so a change made elsewhere is seen without a copy to
// update.
HotKeyCombo HotKeyRecorder::current() const
{
    return m_slot == HotKeySlot::capture ? m_settings.hotKey() : m_settings.recaptureHotKey();
}

HotKeyCombo HotKeyRecorder::other() const
{
    return m_slot == HotKeySlot::capture ? m_settings.recaptureHotKey() : m_settings.hotKey();
}

HotKeyCombo HotKeyRecorder::defaultCombo() const
{
    return m_slot == HotKeySlot::capture ? HotKeyCombo::defaultCapture()
                                         : HotKeyCombo::defaultRecapture();
}

void HotKeyRecorder::store(const HotKeyCombo& combo)
{
    if (m_slot == HotKeySlot::capture)
        m_settings.setHotKey(combo);
    else
        m_settings.setRecaptureHotKey(combo);
}

// The manager announces every attempt, for either slot. Comparing with the remembered value passes
// on only a real change for this one.
void HotKeyRecorder::refreshTaken()
{
    const bool taken = m_hotKeys.isFailed(m_slot);
    if (taken == m_taken) return;
    m_taken = taken;
    emit stateChanged();
}

// A refusal about a shortcut is shown only while it still holds: "used by Glimso" while
// the other slot has that shortcut, "used by another app" until Glimso itself holds it.
void HotKeyRecorder::recheckRefusal()
{
    // The needsModifier and notAKey refusals name no shortcut, so they stay until the next start
    // or attempt.
    if (!m_refusal) return;
    const HotKeyCombo& combo = m_refusal->combo;
    bool holds = true;
    if (m_refusal->kind == Refusal::usedByGlimso)
        holds = combo == other();
    else if (m_refusal->kind == Refusal::usedElsewhere)
        holds = combo != other() && combo != current();
    // Example: the capture row refused Ctrl+Alt+Super+P because the other slot held it. Once that
    // slot changes to Super+F5, `combo == other()` is false and the message goes.
    if (!holds) m_refusal.reset();
}

std::optional<QString> HotKeyRecorder::error() const
{
    if (!m_refusal) return std::nullopt;
    switch (m_refusal->kind) {
    case Refusal::needsModifier:
        return tr("Use Ctrl, Alt or Super with a key");
    case Refusal::notAKey:
        return tr("This key cannot be part of a shortcut");
    case Refusal::usedByGlimso:
        return tr("%1 is already used by Glimso").arg(m_refusal->combo.display());
    case Refusal::usedElsewhere:
        return tr("%1 is used by another app").arg(m_refusal->combo.display());
    }
    return std::nullopt;
}

void HotKeyRecorder::start()
{
    m_refusal.reset();
    m_recording = true;
    // The current shortcut pressed now must reach the recorder, not start a capture.
    m_hotKeys.unregister(m_slot);
    emit stateChanged();
}

void HotKeyRecorder::stop()
{
    // Makes repeated calls harmless; hiding the row, losing focus and destroying it can each end
    // the same recording.
    if (!m_recording) return;
    // Cleared before registering, because registerHotKey() emits statusChanged() on the spot and a
    // listener must not still see recording.
    m_recording = false;
    m_hotKeys.registerHotKey(current(), m_slot);
    emit stateChanged();
}

void HotKeyRecorder::handleKeyPress(const std::optional<KeyPress>& press)
{
    if (!m_recording) return;
    // Escape has to be caught before fromEvent(), which returns nothing for it and would turn a
    // cancel into the modifier hint.
    if (press && press->keyCode == KeyLabels::escapeKeyCode) {
        stop();
        return;
    }
    if (!press) {
        m_refusal = Refusal{Refusal::notAKey, {}};
        emit stateChanged();
        return;
    }
    // Shift+A gives nothing here and recording goes on, while F5 alone is accepted.
    const auto combo = HotKeyCombo::fromEvent(*press);
    if (!combo) {
        m_refusal = Refusal{Refusal::needsModifier, {}};
        emit stateChanged();
        return;
    }
    apply(*combo);
    // Runs after a refusal too: it registers whatever is stored now, the new shortcut or the old
    // one, and leaves the refusal in place so its message is still shown.
    stop();
}

void HotKeyRecorder::apply(const HotKeyCombo& combo)
{
    // Checked first, so a shortcut held by the other slot is never offered to the system. This
    // function also serves the reset button, outside recording.
    if (combo == other()) {
        m_refusal = Refusal{Refusal::usedByGlimso, combo};
        m_hotKeys.registerHotKey(current(), m_slot);
        emit stateChanged();
        return;
    }
    // Registered before it is stored, so a combination the system refuses never reaches the
    // settings.
    if (m_hotKeys.registerHotKey(combo, m_slot)) {
        m_refusal.reset();
        store(combo);
        if (m_updateMenu) m_updateMenu();
    } else {
        m_refusal = Refusal{Refusal::usedElsewhere, combo};
        // The failed attempt has already dropped the slot's earlier registration, so the stored
        // shortcut must be put back.
        m_hotKeys.registerHotKey(current(), m_slot);
    }
    emit stateChanged();
}

HotKeyRecorder::Message HotKeyRecorder::message() const
{
    if (const auto text = error()) return {MessageKind::error, *text};
    // A refusal takes precedence. While recording, the failed mark can remain from before, since
    // unregister() does not clear it, and it would describe a shortcut the user is already
    // replacing.
    if (m_taken && !m_recording)
        return {MessageKind::taken,
                tr("This shortcut is already in use by another app. Choose a different one.")};
    return {};
}

QString HotKeyRecorder::buttonTitle() const
{
    return m_recording ? tr("Type shortcut…") : current().display();
}

bool HotKeyRecorder::showsReset() const { return !m_recording && current() != defaultCombo(); }

QString HotKeyRecorder::resetToolTip() const
{
    return tr("Reset to %1").arg(defaultCombo().display());
}

} // namespace glimso
