#pragma once

#include "app/capture_reply.h"
#include "app/edit_command.h"
#include "app/steps_command.h"
#include "app/tray_look.h"
#include "capture/capture_follow_ups.h"
#include "capture/direct_capture.h"
#include "diagnostics/problem_report.h"
#include "settings/settings_form.h"
#include "onboarding/permission_monitor.h"
#include "platform/file_viewer.h"

#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <deque>
#include <functional>
#include <list>
#include <memory>

class QMessageBox;
class QTimer;
class QUrl;

namespace glimso {

class AppCaptureFollowUps;
class AppSettings;
class FloatingPreview;
class SupportPrompt;
class Detector;
class HistoryMenu;
class StepRecorder;
class HotKeyManager;
class IdleMemory;
class CaptureSession;
class LoginItem;
class SettingsFileWatch;
class SettingsWindow;
class OnboardingWindow;
class StatusMenu;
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

    // The launch sequence: launch line, tray item and menu, shortcuts, and the onboarding
    // window at the first start or while a permission is missing.
    void applicationDidFinishLaunching();

    void startCapture(bool textMode, bool scrollMode);
    void recaptureLast();
    // A capture a script asked for (`glimso capture`), after its delay. Scripts expect
    // their capture to happen, so it waits its turn behind the capture in progress, in
    // order, up to kMaxQueuedCaptures; the outcome goes back through `reply` in every case
    // but one: a capture whose command has gone before its turn came is dropped. A command
    // whose capture waits behind the capture on screen is told so.
    void captureDirect(const DirectCapture& request, CaptureReply reply);
    static constexpr std::size_t kMaxQueuedCaptures = 64;
    // The command of a waiting scripted capture has gone: its capture is dropped.
    void dropCapturesWithoutCaller();

    // Ends Glimso, from "Quit Glimso" or a quit signal: no new capture starts, waiting
    // scripted captures are answered, a pick in progress ends as Esc would, a capture
    // being saved is finished (for at most kQuitWaitMs), then exitApplication runs. Asked
    // again meanwhile, it exits at once.
    void quit();
    bool quitting() const { return quitting_; }
    static constexpr int kQuitWaitMs = 10000;
    // QCoreApplication::quit; tests replace it.
    std::function<void()> exitApplication;

    // glimso:// URLs from other processes: each one that parses is run, in order.
    void openURLs(const QStringList& urls);
    void run(const URLCommand& command);
    // A capture after a countdown shown on the tray icon (" 3", " 2", " 1").
    void startDelayedCapture(int seconds);
    bool countdownRunning() const { return countdownTimer_ != nullptr; }
    // " 3", " 2", " 1" while a countdown runs, else empty; shown on the tray icon.
    const QString& countdownTitle() const { return countdownTitle_; }
    bool sessionRunning() const { return !session_.isNull(); }
    // Text recognition has run for a while: the tray shows that Glimso is working.
    bool showsBusy() const { return showsBusy_; }
    // What the tray icon shows now: the countdown, a scrolling capture, text recognition
    // or a step recording, on the icon and in its tooltip.
    TrayLook trayLook() const;
    // The capture waits for the user to answer the desktop's question whether Glimso may
    // take screenshots: the tray's tooltip says so (a notice, where there is no tray).
    bool waitsForPermission() const { return waitsForPermission_; }
    static QString waitingForPermissionText();

    HotKeyManager& hotKeys() { return *hotKeys_; }
    IdleMemory& idleMemory() { return *idleMemory_; }
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    // The tray menu; null before launch.
    StatusMenu* statusMenu() const { return menu_.get(); }

    // Refreshes the shortcut titles, their warning lines and the step entry.
    void updateMenu();

    // The step entry: starts a recording, or stops the one under way and asks what to do
    // with its steps.
    void toggleSteps();
    // `glimso steps …`: start, stop (asking, exporting or keeping) or report.
    StepsReply runSteps(const StepsRequest& request);
    // The steps folder cannot be made: said in a "Step recording" alert.
    StepsReply startSteps();
    StepsReply stopSteps(StepsRequest::Ending ending);
    // Where the recorder's alerts and the question after a stop go; tests replace them.
    // `dismissed`, when given, runs once the alert is gone; `answer` is called once with the
    // user's choice (never with `ask`).
    std::function<void(const QString& text, std::function<void()> dismissed)> showStepsAlert;
    std::function<void(int steps, std::function<void(StepsRequest::Ending answer)> answer)> askStepsEnding;
    StepRecorder& stepRecorder() { return recorder_; }
    FloatingPreview& floatingPreview() { return *preview_; }
    SupportPrompt& supportPrompt() { return *supportPrompt_; }

    // Opens an editor window on the image file, active and in front; several files may be
    // edited at once. False, with `error`, when the file cannot be read as an image.
    bool openEditor(const QString& path, QString* error = nullptr);
    // `glimso edit FILE`.
    EditReply runEdit(const QString& path);
    // Pins an image file over the desktop (`glimso pin FILE`, Recent Captures, the preview).
    bool pinImage(const QString& path, QString* error = nullptr);
    EditReply runPin(const QString& path);
    void openSaveFolder();
    // The settings window at `tab`, made on first use and kept for the run.
    void showSettings(SettingsTab tab = SettingsTab::general);
    // Takes in what another process wrote to the settings file, now; before every request
    // that comes from outside.
    void takeInSettingsChanges();
    // Null until the settings were first shown.
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }
    // "Welcome to Glimso", the permissions window: made on first use and kept, monitoring
    // the permissions while it is open.
    void showOnboarding();
    OnboardingWindow* onboardingWindow() const { return onboarding_.get(); }
    // Where the onboarding's completion is kept; tests point it elsewhere before launch.
    void setOnboardingStatePath(const QString& path) { onboardingStatePath_ = path; }
    // Starts a new Glimso once this one has quit ("Restart Glimso", a new language):
    // startNewInstance, then quit().
    void relaunch();
    // PermissionMonitor::startNewInstance; tests replace it.
    std::function<bool()> startNewInstance;
    void showAbout();
    void checkForUpdates();
    void openSupport();
    // An e-mail draft of a problem report or a suggestion (or, from the crash offer, of a
    // crash) to the support address; an alert when no draft could be opened.
    void composeFeedback(ReportKind kind, const std::optional<CrashSummary>& crash);
    // Where the crash handler's reports are; tests point it elsewhere before launch.
    void setCrashReportFolder(const QString& folder) { crashReportFolder_ = folder; }
    // Offers the newest report of a crash since `since`, once per report.
    void offerCrashReport(const QDateTime& since);

    // Opens the editor on an image file after a capture with `openEditor` on, and on a
    // click on the floating preview: openEditor, a message when it fails; tests replace it.
    std::function<void(const QString& path)> openEditorHook;
    // After a capture with `showPreview` on; tests replace it.
    std::function<void(const QImage& image, const QString& file)> showPreview;
    // A saved capture, counted for the support prompt; tests replace it.
    std::function<void()> countCapture;
    // A finished capture told in a desktop notification (the setting is on); its actions
    // open, edit or show the file.
    void notifyCaptured(const CaptureNotice& notice);

    // Whether the desktop draws the tray menu (TrayClick::desktopDrawsMenu), asked once when
    // the tray icon is made; tests replace it.
    std::function<bool()> desktopDrawsTrayMenu;
    // The tray icon was clicked (QSystemTrayIcon::activated).
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    // The tooltip while nothing runs: Glimso and its capture shortcut.
    QString restingToolTip() const;

    // Where the controller's short messages and opened links go; tests replace them.
    std::function<void(const QString& text)> showNotice;
    std::function<void(const QUrl& url)> openUrl;
    // A folder or link the desktop did not open: an alert saying what, why and where;
    // tests replace it.
    std::function<void(const QString& title, const QString& text)> showOpenFailure;
    void tellOpenFailed(const QUrl& target, OpenFailure why);

    // Software updates come from the distribution or the project's releases page.
    static constexpr const char* releasesPageUrl = "https://github.com/glimso/glimso/releases";
    static constexpr const char* donationPageUrl = "https://github.com/sponsors/glimso";

signals:
    // Quitting has begun: the command channel should stop taking requests.
    void quitStarted();

private:
    struct QueuedCapture {
        DirectCapture request;
        CaptureReply reply;
    };

    CaptureSession* newSession();
    void enqueueCapture(QueuedCapture capture);
    void startNextQueuedCapture();
    // Tells each queued capture's command whether it waits behind the capture on screen.
    void tellQueuedCaptures();
    bool screenCaptureAllowed();
    // What the permission monitors ask: the platform's access checks and the detector.
    PermissionMonitor::Services permissionServices();
    void buildStatusItem();
    void connectMenu();
    void registerHotKeys();
    // A setting changed in the file by another process.
    void settingChangedElsewhere(const QString& property);
    void tellWhereGlimsoIsWithoutTray();
    void showCountdown(int remaining);
    void recognitionRunning(bool running);
    void checkCrashesAtLaunch();
    void warmUpTextRecognizer();
    void showBusy(bool busy);
    void showWaitingForPermission(bool waiting);
    void askStepsEndingInDialog(int steps, std::function<void(StepsRequest::Ending)> answer);
    void showStepsAlertInDialog(const QString& text, std::function<void()> dismissed);
    void showOpenFailureAlert(const QString& title, const QString& text);
    // The export and its reveal, or the folder shown: what follows the question after a stop.
    StepsReply endRecording(const QString& folder, const QStringList& steps, StepsRequest::Ending ending,
                            bool interactive);
    // A scrolling capture's frames so far, on the tray; 0 when it is over.
    void showScrollProgress(int frames);
    // Draws trayLook() on the tray icon and its tooltip, when it changed.
    void refreshTray();

    Platform& platform_;
    AppSettings& settings_;
    std::unique_ptr<HotKeyManager> hotKeys_;
    std::unique_ptr<IdleMemory> idleMemory_;
    QSystemTrayIcon* statusItem_ = nullptr;
    std::unique_ptr<StatusMenu> menu_;
    StepRecorder& recorder_;
    std::unique_ptr<AppCaptureFollowUps> followUps_;
    std::unique_ptr<HistoryMenu> historyMenu_;
    std::unique_ptr<FloatingPreview> preview_;
    std::unique_ptr<SupportPrompt> supportPrompt_;
    QIcon trayIcon_;
    QPointer<QMessageBox> about_;
    std::unique_ptr<LoginItem> loginItem_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<SettingsFileWatch> settingsWatch_;
    std::unique_ptr<Detector> detector_;
    QPointer<CaptureSession> session_; // the capture in progress; one at a time
    QTimer* countdownTimer_ = nullptr;
    QString countdownTitle_;
    int countdownRemaining_ = 0;
    int scrollFrames_ = 0;
    std::optional<TrayLook> shownTrayLook_;
    bool trayMenuByDesktop_ = false;
    std::list<QueuedCapture> delayedCaptures_; // scripted captures still in their delay
    std::deque<QueuedCapture> queuedCaptures_; // scripted captures waiting their turn
    bool recognizing_ = false;
    bool showsBusy_ = false;
    bool waitsForPermission_ = false;
    QTimer* busyTimer_ = nullptr;
    QString crashReportFolder_;
    QString onboardingStatePath_;
    std::unique_ptr<OnboardingWindow> onboarding_;
    bool askingAboutCrash_ = false;
    static constexpr int crashOfferFirstMs = 2000;
    static constexpr int crashOfferSecondMs = 20000;
    bool quitting_ = false;
    static QPointer<AppDelegate> shared_;
};

// The line written to the app log at every launch.
QString launchLine();

} // namespace glimso
