#include "app/app_delegate.h"

#include "app/app_icon.h"
#include "app/capture_admission.h"
#include "app/private_folder.h"
#include "diagnostics/crash_handler.h"
#include "app/capture_follow_ups_of_app.h"
#include "app/idle_memory.h"
#include "app/launch_at_login.h"
#include "app/notices.h"
#include "app/open_failure_text.h"
#include "app/status_menu.h"
#include "app/tray_click.h"
#include "capture/capture_session.h"
#include "core/file_publisher.h"
#include "core/build_info.h"
#include "diagnostics/app_log.h"
#include "diagnostics/support_count.h"
#include "diagnostics/support_prompt.h"
#include "diagnostics/system_info.h"
#include "onboarding/onboarding_state.h"
#include "onboarding/onboarding_window.h"
#include "onboarding/permission_monitor.h"
#include "selection/detector.h"
#include "platform/desktop/xdg_open.h"
#include "platform/platform.h"
#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"
#include "settings/last_region.h"
#include "settings/settings_file_watch.h"
#include "settings/settings_window.h"
#include "steps/capture_history.h"
#include "steps/history_menu.h"
#include "steps/step_recorder.h"
#include "style/floating_preview.h"

#include "app/url_command.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QScreen>
#include <QUrl>
#include <QWidgetAction>

namespace glimso {

QPointer<AppDelegate> AppDelegate::shared_;

namespace {
// Menu captures wait for the menu to close, so it is not in the frozen screen.
constexpr int menuCloseMs = 250;
// A tray that starts with the session may come up a little after Glimso does.
constexpr int trayGraceMs = 3000;
} // namespace

QString launchLine()
{
    return QStringLiteral("launch Glimso %1 (%2) %3 %4 %5 %6")
        .arg(QLatin1String(build::version), QLatin1String(build::buildNumber),
             SystemInfo::operatingSystemName(), SystemInfo::kernelRelease(),
             SystemInfo::hardwareModel(), SystemInfo::architecture());
}

AppDelegate::AppDelegate(Platform& platform, AppSettings& settings, QObject* parent)
    : QObject(parent), platform_(platform), settings_(settings),
      hotKeys_(std::make_unique<HotKeyManager>(*platform.hotKeys)),
      idleMemory_(std::make_unique<IdleMemory>(platform.screens.get())),
      recorder_(StepRecorder::shared()),
      followUps_(std::make_unique<AppCaptureFollowUps>(recorder_, [] { return CaptureHistory::folder(); })),
      preview_(std::make_unique<FloatingPreview>()),
      supportPrompt_(std::make_unique<SupportPrompt>(SupportCount::statePath())),
      detector_(std::make_unique<Detector>(*platform.windows, platform.accessibility.get(),
                                           int(QCoreApplication::applicationPid()))),
      crashReportFolder_(CrashHandler::reportFolder())
{
    shared_ = this;
    // Every window's title bar, and the marks in the Welcome and support windows, show it.
    QApplication::setWindowIcon(appIcon());
    onboardingStatePath_ = OnboardingState::statePath();
    connect(hotKeys_.get(), &HotKeyManager::capturePressed, this,
            [this] { startCapture(false, false); });
    connect(hotKeys_.get(), &HotKeyManager::recapturePressed, this, [this] { recaptureLast(); });
    showNotice = [this](const QString& text) { Notices::show(statusItem_, text); };
    openUrl = [this](const QUrl& url) {
        XdgOpen::open(url, [this, url](std::optional<OpenFailure> failure) {
            if (failure) tellOpenFailed(url, *failure);
        }, this);
    };
    showOpenFailure = [this](const QString& title, const QString& text) { showOpenFailureAlert(title, text); };
    if (platform_.fileViewer)
        platform_.fileViewer->onFailed = [self = QPointer<AppDelegate>(this)](const QString& folder, OpenFailure why) {
            if (self) self->tellOpenFailed(QUrl::fromLocalFile(folder), why);
        };
    exitApplication = [] { QCoreApplication::quit(); };
    desktopDrawsTrayMenu = &TrayClick::desktopDrawsMenu;
    startNewInstance = &PermissionMonitor::startNewInstance;
    openEditorHook = [this](const QString& path) {
        QString error;
        if (!openEditor(path, &error)) showNotice(error);
    };
    followUps_->editorOpener = [this](const QString& path) {
        if (openEditorHook) openEditorHook(path);
    };
    preview_->onClick = [this](const QString& file) {
        if (openEditorHook) openEditorHook(file);
    };
    preview_->onPin = [this](const QString& file) {
        QString error;
        if (!pinImage(file, &error)) showNotice(error);
    };
    preview_->onAllWorkspaces = [this](QWindow* window) {
        if (platform_.windows) platform_.windows->showOnAllWorkspaces(window);
    };
    showPreview = [this](const QImage& image, const QString& file) { preview_->show(image, file); };
    followUps_->previewShower = [this](const QImage& image, const QString& file) {
        if (showPreview) showPreview(image, file);
    };
    supportPrompt_->openDonationPage = [this] { openSupport(); };
    countCapture = [this] { supportPrompt_->captureFinished(true); };
    followUps_->captureCounter = [this] {
        if (countCapture) countCapture();
    };
    followUps_->notifier = [this](const CaptureNotice& notice) { notifyCaptured(notice); };
    showStepsAlert = [this](const QString& text, std::function<void()> dismissed) {
        showStepsAlertInDialog(text, std::move(dismissed));
    };
    askStepsEnding = [this](int steps, std::function<void(StepsRequest::Ending)> answer) {
        askStepsEndingInDialog(steps, std::move(answer));
    };
    recorder_.onChange = [self = QPointer<AppDelegate>(this)] {
        if (!self) return;
        self->updateMenu();
        self->refreshTray();
    };
    // Once per run: every later change would fail for the same reason.
    connect(&settings_, &AppSettings::writeFailed, this, [this, told = false](const QString& reason) mutable {
        if (std::exchange(told, true)) return;
        showNotice(tr("Glimso could not save your settings (%1). Changes last until Glimso quits.").arg(reason));
    });
}

AppDelegate::~AppDelegate()
{
    recorder_.onChange = nullptr;
    if (platform_.fileViewer) platform_.fileViewer->onFailed = nullptr;
    onboarding_.reset(); // before the platform services its monitor asks
}

AppDelegate* AppDelegate::shared() { return shared_.data(); }

void AppDelegate::applicationDidFinishLaunching()
{
    AppLog::info(QStringLiteral("app"), launchLine());
    // First, so that a run that crashes while it starts is still known to have run and its
    // report is offered at the next start.
    checkCrashesAtLaunch();
    FilePublisher::removeStaleTemporaries(settings_.saveFolderPath()); // left by killed saves
    buildStatusItem();
    registerHotKeys();
    updateMenu();
    // What start-up warmed for a fast first capture goes back too if none comes soon.
    idleMemory_->captureEnded();
    // A text engine costs tens of megabytes for as long as Glimso runs: one is started
    // ahead only when every capture will need it (automatic redaction), a little after
    // start-up so that it does not compete with the tray coming up. Text captures start
    // theirs when their pick begins, while the user aims.
    constexpr int warmUpAfterMs = 3000;
    QTimer::singleShot(warmUpAfterMs, this, [this] {
        if (settings_.autoRedact()) warmUpTextRecognizer();
    });
    connect(&settings_, &AppSettings::changed, this, [this](const QString& property) {
        if (property == QLatin1String("autoRedact") && settings_.autoRedact()) warmUpTextRecognizer();
    });
    // `glimso settings set` writes the file from another process: take it in at once.
    settingsWatch_ = std::make_unique<SettingsFileWatch>(settings_, settings_.d().filePath());
    connect(&settings_, &AppSettings::changedElsewhere, this, &AppDelegate::settingChangedElsewhere);
    detector_->enableWebAccessibilityForRunningApps();
    // The first start, and every start while a permission waits for the user. A desktop
    // without an accessibility bus has nothing to offer, so that alone does not reopen it.
    if (!OnboardingState::completed(onboardingStatePath_) || PermissionMonitor(permissionServices()).needsAttention())
        showOnboarding();
}

void AppDelegate::warmUpTextRecognizer()
{
    if (platform_.textRecognizer) platform_.textRecognizer->warmUp();
}

void AppDelegate::buildStatusItem()
{
    menu_ = std::make_unique<StatusMenu>();
    historyMenu_ = std::make_unique<HistoryMenu>(menu_->historyMenu, settings_, *platform_.clipboard,
                                                 *platform_.fileViewer, [] { return CaptureHistory::folder(); });
    historyMenu_->onPin = [this](const QString& path) {
        QString error;
        if (!pinImage(path, &error)) showNotice(error);
    };
    connectMenu();

    trayIcon_ = appIcon();
    statusItem_ = new QSystemTrayIcon(trayIcon_, this);
    statusItem_->setToolTip(QStringLiteral("Glimso"));
    statusItem_->setContextMenu(menu_->menu());
    refreshTray(); // a recording or a countdown that began before the tray was there
    trayMenuByDesktop_ = desktopDrawsTrayMenu && desktopDrawsTrayMenu();
    connect(statusItem_, &QSystemTrayIcon::activated, this, &AppDelegate::trayActivated);
    statusItem_->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(trayGraceMs, this, [this] {
            if (!QSystemTrayIcon::isSystemTrayAvailable()) tellWhereGlimsoIsWithoutTray();
        });
}

void AppDelegate::connectMenu()
{
    StatusMenu& m = *menu_;
    auto afterMenuCloses = [this](QAction* item, auto work) {
        connect(item, &QAction::triggered, this, [this, work] { QTimer::singleShot(menuCloseMs, this, work); });
    };
    afterMenuCloses(m.captureItem, [this] { startCapture(false, false); });
    afterMenuCloses(m.recaptureItem, [this] { recaptureLast(); });
    afterMenuCloses(m.captureTextItem, [this] { startCapture(true, false); });
    afterMenuCloses(m.scrollItem, [this] { startCapture(false, true); });
    for (QAction* item : m.delayItems)
        connect(item, &QAction::triggered, this, [this, item] { startDelayedCapture(item->data().toInt()); });
    connect(m.stepItem, &QAction::triggered, this, &AppDelegate::toggleSteps);
    connect(m.openFolderItem, &QAction::triggered, this, &AppDelegate::openSaveFolder);
    connect(m.settingsItem, &QAction::triggered, this, [this] { showSettings(); });
    connect(m.permissionsItem, &QAction::triggered, this, &AppDelegate::showOnboarding);
    connect(m.aboutItem, &QAction::triggered, this, &AppDelegate::showAbout);
    connect(m.updatesItem, &QAction::triggered, this, &AppDelegate::checkForUpdates);
    connect(m.supportItem, &QAction::triggered, this, &AppDelegate::openSupport);
    connect(m.reportProblemItem, &QAction::triggered, this,
            [this] { composeFeedback(ReportKind::problem, std::nullopt); });
    connect(m.suggestFeatureItem, &QAction::triggered, this,
            [this] { composeFeedback(ReportKind::suggestion, std::nullopt); });
    connect(m.quitItem, &QAction::triggered, this, &AppDelegate::quit);
    connect(hotKeys_.get(), &HotKeyManager::statusChanged, this, &AppDelegate::updateMenu);
}

void AppDelegate::updateMenu()
{
    if (!menu_) return;
    StatusMenu& m = *menu_;
    m.captureItem->setText(StatusMenu::captureTitle(settings_.hotKey().display()));
    m.recaptureItem->setText(StatusMenu::recaptureTitle(settings_.recaptureHotKey().display()));
    const bool shortcuts = !platform_.hotKeys || platform_.hotKeys->registersShortcuts();
    StatusMenu::setWarningVisible(m.captureWarning, hotKeys_->isFailed(HotKeySlot::capture), shortcuts);
    StatusMenu::setWarningVisible(m.recaptureWarning, hotKeys_->isFailed(HotKeySlot::recapture), shortcuts);
    m.stepItem->setText(recorder_.isActive() ? StatusMenu::stopStepsTitle(int(recorder_.steps().size()))
                                             : tr("Start Step Recording"));
    m.stepItem->setChecked(recorder_.isActive());
    // The resting tooltip names the shortcut, which may have changed.
    refreshTray();
}

void AppDelegate::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (TrayClick::action(reason, trayMenuByDesktop_)) {
    case TrayClick::Action::nothing: break;
    case TrayClick::Action::openMenu: {
        QMenu* menu = menu_->menu();
        // Under the icon, or above it when the tray is at the bottom of the screen.
        const QRect icon = statusItem_->geometry();
        QPoint at = icon.isValid() ? icon.bottomLeft() : QCursor::pos();
        const QScreen* screen = QGuiApplication::screenAt(at);
        if (icon.isValid() && screen && at.y() + menu->sizeHint().height() > screen->availableGeometry().bottom())
            at = icon.topLeft() - QPoint(0, menu->sizeHint().height());
        menu->popup(at);
        break;
    }
    case TrayClick::Action::captureArea:
        QTimer::singleShot(menuCloseMs, this, [this] { startCapture(false, false); });
        break;
    }
}

QString AppDelegate::restingToolTip() const
{
    const bool ownShortcut = (!platform_.hotKeys || platform_.hotKeys->registersShortcuts())
        && !hotKeys_->isFailed(HotKeySlot::capture);
    return StatusMenu::toolTip(ownShortcut ? settings_.hotKey().display() : QString());
}

void AppDelegate::tellWhereGlimsoIsWithoutTray()
{
    AppLog::info(QStringLiteral("app"), QStringLiteral("no system tray on this desktop"));
    // No shortcut of ours to point at (none registers here, or the desktop's shortcuts
    // portal bound none): the desktop's own runs the command.
    if ((platform_.hotKeys && !platform_.hotKeys->registersShortcuts()) || hotKeys_->isFailed(HotKeySlot::capture)) {
        showNotice(tr("Glimso is running, but this desktop has no system tray. Run glimso open "
                      "glimso://capture to capture an area; set a shortcut for it in your desktop's "
                      "keyboard settings. glimso settings open shows the settings, glimso quit ends Glimso."));
        return;
    }
    // Without a tray the settings and Quit are on the command line alone: say so here too.
    showNotice(tr("Glimso is running, but this desktop has no system tray. Press %1 to capture an area, "
                  "or run: glimso open glimso://capture. glimso settings open shows the settings, "
                  "glimso quit ends Glimso.")
                   .arg(settings_.hotKey().display()));
}

void AppDelegate::openSaveFolder()
{
    const QString folder = settings_.saveFolderPath();
    QDir().mkpath(folder); // a failure shows in the file manager, which is asked all the same
    openUrl(QUrl::fromLocalFile(folder));
}

void AppDelegate::tellOpenFailed(const QUrl& target, OpenFailure why)
{
    AppLog::info(QStringLiteral("app"), target.isLocalFile() ? QStringLiteral("a folder did not open")
                                                             : QStringLiteral("a link did not open"));
    if (showOpenFailure) showOpenFailure(OpenFailureText::title(target), OpenFailureText::text(target, why));
}

void AppDelegate::checkForUpdates() { openUrl(QUrl(QString::fromLatin1(releasesPageUrl))); }

void AppDelegate::openSupport() { openUrl(QUrl(QString::fromLatin1(donationPageUrl))); }

void AppDelegate::registerHotKeys()
{
    hotKeys_->registerHotKey(settings_.hotKey(), HotKeySlot::capture);
    hotKeys_->registerHotKey(settings_.recaptureHotKey(), HotKeySlot::recapture);
}

void AppDelegate::startCapture(bool textMode, bool scrollMode)
{
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("capture requested text=%1 scroll=%2").arg(textMode).arg(scrollMode));
    using CaptureAdmission::Decision;
    if (CaptureAdmission::decide(CaptureAdmission::Requester::user, session_, quitting_) != Decision::start) {
        // One capture at a time, and one question: a second would only stack another dialog.
        if (session_ && waitsForPermission_ && !quitting_)
            AppLog::info(QStringLiteral("capture"), QStringLiteral("capture ignored: the desktop is still asking the user"));
        return;
    }
    if (scrollMode && !textMode && platform_.input && !platform_.input->synthesizesInput()) {
        // It scrolls another application, which this desktop lets no client do.
        showNotice(tr("Scrolling capture is not available on this desktop."));
        return;
    }
    if (!screenCaptureAllowed()) return;
    if (textMode) warmUpTextRecognizer();
    CaptureSession* session = newSession();
    session->onRecognizing = [this](bool running) { recognitionRunning(running); };
    tellQueuedCaptures();
    if (scrollMode && !textMode)
        session->beginScroll();
    else
        session->begin(textMode);
}

void AppDelegate::recognitionRunning(bool running)
{
    // Half a second before saying so: most areas are read sooner than that.
    constexpr int busyAfterMs = 500;
    recognizing_ = running;
    if (!busyTimer_) {
        busyTimer_ = new QTimer(this);
        busyTimer_->setSingleShot(true);
        busyTimer_->setInterval(busyAfterMs);
        connect(busyTimer_, &QTimer::timeout, this, [this] { showBusy(true); });
    }
    if (running) {
        busyTimer_->start();
    } else {
        busyTimer_->stop();
        showBusy(false);
    }
}

void AppDelegate::showBusy(bool busy)
{
    if (showsBusy_ == busy) return;
    showsBusy_ = busy;
    refreshTray();
}

TrayLook AppDelegate::trayLook() const
{
    TrayLook::State state;
    state.countdown = countdownRemaining_;
    state.scrollFrames = scrollFrames_;
    state.recognizing = showsBusy_;
    if (recorder_.isActive()) state.steps = int(recorder_.steps().size());
    TrayLook look = TrayLook::of(state);
    // Nothing under way: the tooltip names the shortcut.
    if (look.badge == TrayLook::Badge::none) look.toolTip = restingToolTip();
    return look;
}

void AppDelegate::refreshTray()
{
    if (!statusItem_) return;
    TrayLook look = trayLook();
    // While the desktop asks the user, that is what Glimso waits for.
    if (waitsForPermission_) look.toolTip = QStringLiteral("Glimso\n") + waitingForPermissionText();
    if (shownTrayLook_ && *shownTrayLook_ == look) return;
    shownTrayLook_ = look;
    statusItem_->setToolTip(look.toolTip);
    statusItem_->setIcon(trayIcon(trayIcon_, look));
}

QString AppDelegate::waitingForPermissionText()
{
    return tr("Waiting for you to allow Glimso to take screenshots…");
}

void AppDelegate::showWaitingForPermission(bool waiting)
{
    if (waitsForPermission_ == waiting) return;
    waitsForPermission_ = waiting;
    AppLog::info(QStringLiteral("capture"), waiting ? QStringLiteral("waiting for the user to allow screenshots")
                                                    : QStringLiteral("no longer waiting for the user"));
    refreshTray();
    // The desktop's dialog may be behind a window or on another screen; without a tray to
    // hover, a notice says what Glimso waits for.
    if (waiting && !QSystemTrayIcon::isSystemTrayAvailable()) showNotice(waitingForPermissionText());
}

void AppDelegate::openURLs(const QStringList& urls)
{
    for (const QString& url : urls)
        if (const auto command = URLCommand::parse(url)) run(*command);
}

void AppDelegate::run(const URLCommand& command)
{
    // The short pause lets whatever opened the URL (a launcher, a menu) get off the screen
    // before it is frozen.
    constexpr int settleMs = 200;
    switch (command.kind) {
    case URLCommand::Kind::capture:
        if (command.delay > 0)
            startDelayedCapture(command.delay);
        else
            QTimer::singleShot(settleMs, this, [this] { startCapture(false, false); });
        break;
    case URLCommand::Kind::text:
        QTimer::singleShot(settleMs, this, [this] { startCapture(true, false); });
        break;
    case URLCommand::Kind::scroll:
        QTimer::singleShot(settleMs, this, [this] { startCapture(false, true); });
        break;
    case URLCommand::Kind::recapture:
        recaptureLast();
        break;
    }
}

void AppDelegate::startDelayedCapture(int seconds)
{
    if (session_ || countdownTimer_ || quitting_) return;
    showCountdown(seconds);
    countdownTimer_ = new QTimer(this);
    countdownTimer_->setInterval(1000);
    connect(countdownTimer_, &QTimer::timeout, this, [this, remaining = seconds]() mutable {
        --remaining;
        showCountdown(remaining);
        if (remaining > 0) return;
        countdownTimer_->deleteLater();
        countdownTimer_ = nullptr;
        startCapture(false, false);
    });
    countdownTimer_->start();
}

// " 3", " 2", " 1" beside the mark, as the tooltip and drawn on the icon; 0 restores both.
void AppDelegate::showCountdown(int remaining)
{
    countdownTitle_ = remaining > 0 ? QStringLiteral(" %1").arg(remaining) : QString();
    countdownRemaining_ = std::max(0, remaining);
    refreshTray();
}

void AppDelegate::recaptureLast()
{
    AppLog::info(QStringLiteral("capture"), QStringLiteral("recapture requested"));
    using CaptureAdmission::Decision;
    if (CaptureAdmission::decide(CaptureAdmission::Requester::user, session_, quitting_) != Decision::start)
        return; // one capture at a time
    if (!screenCaptureAllowed()) return;
    const auto region = LastRegion::load(settings_);
    if (!region) {
        if (platform_.sounds) platform_.sounds->beep();
        return;
    }
    CaptureSession* session = newSession();
    // Queued, like a task on the main thread: the caller (a menu, a shortcut) returns first.
    QTimer::singleShot(0, session, [session, region = *region] { session->recapture(region); });
}

// Without access to the screen the permissions window opens instead of a capture (X11
// never refuses; other desktops may).
bool AppDelegate::screenCaptureAllowed()
{
    if (!platform_.captureAccess || platform_.captureAccess->screenCaptureAllowed()) return true;
    showOnboarding();
    return false;
}

CaptureSession* AppDelegate::newSession()
{
    auto* session = new CaptureSession(platform_, *detector_, settings_, this);
    session->followUps = followUps_.get();
    session_ = session;
    session->onScrollProgress = [this](int frames) { showScrollProgress(frames); };
    session->onScreenAccessMissing = [this] { showOnboarding(); };
    session->onWaitingForPermission = [this](bool waiting) { showWaitingForPermission(waiting); };
    session->onFinish = [this, session] {
        showWaitingForPermission(false);
        session_ = nullptr;
        session->deleteLater();
        idleMemory_->captureEnded();
        // Queued, so the session has fully returned before anything else starts.
        QTimer::singleShot(0, this, [this] {
            if (quitting_)
                exitApplication();
            else
                startNextQueuedCapture();
        });
    };
    return session;
}

void AppDelegate::captureDirect(const DirectCapture& request, CaptureReply reply)
{
    AppLog::info(QStringLiteral("capture"), QStringLiteral("scripted capture requested"));
    if (CaptureAdmission::decide(CaptureAdmission::Requester::script, session_, quitting_)
        == CaptureAdmission::Decision::refuse) {
        reply(DirectCaptureOutcome::failed(QStringLiteral("Glimso is quitting.")));
        return;
    }
    if (request.delaySeconds <= 0) {
        enqueueCapture({request, std::move(reply)});
        return;
    }
    const auto delayed = delayedCaptures_.insert(delayedCaptures_.end(), {request, std::move(reply)});
    QTimer::singleShot(request.delaySeconds * 1000, this, [this, delayed] {
        if (quitting_) return; // answered and gone already
        QueuedCapture capture = std::move(*delayed);
        delayedCaptures_.erase(delayed);
        if (!capture.reply.callerWaits()) {
            AppLog::info(QStringLiteral("capture"), QStringLiteral("scripted capture dropped: its command has gone"));
            return;
        }
        enqueueCapture(std::move(capture));
    });
}

void AppDelegate::dropCapturesWithoutCaller()
{
    const auto dropped = std::erase_if(queuedCaptures_, [](const QueuedCapture& c) { return !c.reply.callerWaits(); });
    if (dropped > 0)
        AppLog::info(QStringLiteral("capture"),
                     QStringLiteral("%1 scripted capture(s) dropped: their command has gone").arg(dropped));
}

void AppDelegate::tellQueuedCaptures()
{
    // A session without a script's outcome is the user's own: an overlay, or its alert.
    const bool onScreen = session_ && !session_->onOutcome;
    for (const QueuedCapture& c : queuedCaptures_) c.reply.setBehindScreen(onScreen);
}

void AppDelegate::enqueueCapture(QueuedCapture capture)
{
    if (queuedCaptures_.size() >= kMaxQueuedCaptures) {
        AppLog::info(QStringLiteral("capture"), QStringLiteral("scripted capture refused: queue full"));
        capture.reply(DirectCaptureOutcome::failed(
            QStringLiteral("Too many captures are waiting (%1). Try again when they are done.").arg(kMaxQueuedCaptures)));
        return;
    }
    queuedCaptures_.push_back(std::move(capture));
    startNextQueuedCapture();
    tellQueuedCaptures();
}

void AppDelegate::startNextQueuedCapture()
{
    dropCapturesWithoutCaller();
    if (session_ || quitting_ || queuedCaptures_.empty()) return;
    QueuedCapture next = std::move(queuedCaptures_.front());
    queuedCaptures_.pop_front();
    next.reply.setBehindScreen(false); // its turn has come
    CaptureSession* session = newSession();
    session->onOutcome = std::move(next.reply);
    tellQueuedCaptures();
    session->captureDirect(next.request);
}

void AppDelegate::quit()
{
    if (quitting_) {
        exitApplication(); // asked twice: the user means it
        return;
    }
    quitting_ = true;
    AppLog::info(QStringLiteral("app"), QStringLiteral("quitting"));
    emit quitStarted();
    if (countdownTimer_) {
        countdownTimer_->deleteLater();
        countdownTimer_ = nullptr;
        showCountdown(0);
    }
    const auto quittingOutcome = DirectCaptureOutcome::failed(QStringLiteral("Glimso is quitting."));
    for (QueuedCapture& c : delayedCaptures_) c.reply(quittingOutcome);
    for (QueuedCapture& c : queuedCaptures_) c.reply(quittingOutcome);
    delayedCaptures_.clear();
    queuedCaptures_.clear();
    if (!session_) {
        exitApplication();
        return;
    }
    // The session's end exits; a session that does not end in time is left to the exit.
    session_->cancel();
    QTimer::singleShot(kQuitWaitMs, this, [this] { exitApplication(); });
}

} // namespace glimso
