#pragma once

#include "settings/settings_window_hooks.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace glimso {

class AppSettings;

// The General tab: launch at login, the two shortcuts, edge snapping, the interface
// language, the way back to the permission guide and the reset of all settings.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    GeneralTab(AppSettings& settings, const SettingsWindowHooks& hooks, QWidget* parent = nullptr);

    // Shows the stored values and the login item's state as they are now.
    void refresh();
    void refreshLoginItem();

    // Asks whether to reset everything; tests replace it. `answer` runs with true for "Reset".
    std::function<void(std::function<void(bool reset)> answer)> confirmReset;

private:
    QWidget* generalSection();
    QWidget* shortcutSection();
    QWidget* languageSection();
    QWidget* resetSection();
    void askToReset(std::function<void(bool)> answer);

    AppSettings& settings_;
    const SettingsWindowHooks& hooks_;
    QCheckBox* launchAtLogin_ = nullptr;
    QCheckBox* showNotification_ = nullptr;
    QLabel* loginError_ = nullptr;
    QCheckBox* snapToEdges_ = nullptr;
    QComboBox* language_ = nullptr;
    QWidget* relaunchRow_ = nullptr;
};

} // namespace glimso
