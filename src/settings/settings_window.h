#pragma once

#include "settings/settings_form.h"
#include "settings/settings_window_hooks.h"

#include <QWidget>

class QTabWidget;

namespace glimso {

class AppSettings;
class GeneralTab;
class OutputTab;

// The settings window: General, Output and Style tabs over the settings store. Made once
// per run and kept when closed; every control writes through at once.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 620;

    SettingsWindow(AppSettings& settings, SettingsWindowHooks hooks, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Shows the window at `tab`, raised and active.
    void show(SettingsTab tab);
    SettingsTab currentTab() const;

    GeneralTab& generalTab() { return *general_; }
    OutputTab& outputTab() { return *output_; }

protected:
    bool event(QEvent* event) override;

private:
    SettingsWindowHooks hooks_;
    QTabWidget* tabs_ = nullptr;
    GeneralTab* general_ = nullptr;
    OutputTab* output_ = nullptr;
    bool placed_ = false;
};

} // namespace glimso
