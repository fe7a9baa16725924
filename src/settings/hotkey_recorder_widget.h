#pragma once

#include "settings/hotkey_combo.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace glimso {

class AppSettings;
class HotKeyManager;
class HotKeyRecorder;

// The shortcut row of the settings window for one slot: a message, the button that shows
// the shortcut and records a new one, and a reset arrow. While recording it holds the
// keyboard, so a combination that the desktop or Glimso's other slot holds still reaches
// it; losing focus, hiding or going away ends recording with the old shortcut registered.
class HotKeyRecorderWidget : public QWidget {
    Q_OBJECT
public:
    HotKeyRecorderWidget(AppSettings& settings, HotKeyManager& hotKeys, HotKeySlot slot,
                         std::function<void()> updateMenu, QWidget* parent = nullptr);
    ~HotKeyRecorderWidget() override;

    HotKeyRecorder& recorder() { return *m_recorder; }
    QPushButton* shortcutButton() const { return m_button; }
    QToolButton* resetButton() const { return m_reset; }
    QLabel* messageLabel() const { return m_message; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void toggleRecording();
    void refresh();
    void onFocusChanged(QWidget* now);

    HotKeyRecorder* m_recorder = nullptr;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_button;
    QToolButton* m_reset;
    bool m_grabbing = false;
};

} // namespace glimso
