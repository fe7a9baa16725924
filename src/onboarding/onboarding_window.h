#pragma once

#include "onboarding/onboarding_view.h"
#include "onboarding/permission_monitor.h"

#include <QDialog>
#include <QPoint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace glimso {

class PermissionCard;

// "Welcome to Glimso": the two permissions with their live status, what to do about each,
// and a footer that says when all is ready. Made once and reused; its monitor refreshes
// every second while the window is open. "Done" and "Later" mark the onboarding
// completed; the close button and Esc do so only when everything is granted.
class OnboardingWindow : public QDialog {
    Q_OBJECT
public:
    // `shortcutText` gives the capture shortcut as the desktop writes it ("Ctrl+Alt+P"),
    // "" where Glimso registers none; `statePath` is where the completion is kept
    // (OnboardingState); `desktopHidesWindows` on Wayland.
    OnboardingWindow(PermissionMonitor::Services services, std::function<QString()> shortcutText,
                     QString statePath, bool desktopHidesWindows = false, QWidget* parent = nullptr);

    // Starts monitoring, shows the window and brings it to the front with the keyboard.
    void present();

    // "Restart Glimso"; the controller relaunches through its quit path.
    std::function<void()> onRestart;

    PermissionMonitor& monitor() { return monitor_; }
    const OnboardingView& view() const { return view_; }
    PermissionCard* screenRecordingCard() const { return screenCard_; }
    PermissionCard* accessibilityCard() const { return accessibilityCard_; }
    QPushButton* restartButton() const { return restart_; }
    QPushButton* closeButton() const { return close_; }

    // Every way the window closes ends here: monitoring stops, and the completion is
    // stored when everything is granted.
    void done(int result) override;

protected:
    // A press on the background (not on a button) and a drag move the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateView();
    void finish(); // "Done" and "Later"

    PermissionMonitor monitor_;
    std::function<QString()> shortcutText_;
    QString statePath_;
    bool turnOnRefused_ = false;
    bool desktopHidesWindows_ = false;
    OnboardingView view_;
    QLabel* title_ = nullptr;
    QLabel* header_ = nullptr;
    PermissionCard* screenCard_ = nullptr;
    PermissionCard* accessibilityCard_ = nullptr;
    QLabel* footerSymbol_ = nullptr;
    QLabel* footerText_ = nullptr;
    QPushButton* restart_ = nullptr;
    QPushButton* close_ = nullptr;
    // Where the pointer holds the window while Glimso moves it itself.
    std::optional<QPoint> dragOffset_;
};

} // namespace glimso
