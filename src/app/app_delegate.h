#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QMenu;
class QTimer;
class QSystemTrayIcon;

namespace glimso {

class AppSettings;
class Detector;
class HotKeyManager;
class CaptureSession;
struct Platform;
struct URLCommand;

// The application controller: the tray item and its menu, the global shortcuts, and
// the commands every entry point ends in.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate(Platform& platform, AppSettings& settings, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The running controller, or null.
    static AppDelegate* shared();

    // The launch sequence: launch line, tray item and menu, shortcuts.
    void applicationDidFinishLaunching();

    void startCapture(bool textMode, bool scrollMode);
    void recaptureLast();

    // glimso:// URLs from other processes: each one that parses is run, in order.
    void openURLs(const QStringList& urls);
    void run(const URLCommand& command);
    // A capture after a countdown shown on the tray icon (" 3", " 2", " 1").
    void startDelayedCapture(int seconds);
    bool countdownRunning() const { return countdownTimer_ != nullptr; }
    // " 3", " 2", " 1" while a countdown runs, else empty; shown on the tray icon.
    const QString& countdownTitle() const { return countdownTitle_; }
    bool sessionRunning() const { return !session_.isNull(); }

    HotKeyManager& hotKeys() { return *hotKeys_; }
    QSystemTrayIcon* statusItem() const { return statusItem_; }

private:
    void buildStatusItem();
    void registerHotKeys();

    Platform& platform_;
    AppSettings& settings_;
    std::unique_ptr<HotKeyManager> hotKeys_;
    QSystemTrayIcon* statusItem_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<Detector> detector_;
    QPointer<CaptureSession> session_; // the capture in progress; one at a time
    QTimer* countdownTimer_ = nullptr;
    QString countdownTitle_;
    static QPointer<AppDelegate> shared_;
};

// The line written to the app log at every launch.
QString launchLine();

} // namespace glimso
