// The application's own windows and alerts: settings, onboarding, the crash offer, the
// feedback drafts, About.
#include "app/app_delegate.h"

#include "app/app_icon.h"
#include "app/feedback_delivery.h"
#include "app/launch_at_login.h"
#include "app/private_folder.h"
#include "core/build_info.h"
#include "core/regular_file.h"
#include "diagnostics/app_log.h"
#include "diagnostics/crash_reporter.h"
#include "onboarding/onboarding_window.h"
#include "onboarding/permission_monitor.h"
#include "platform/platform.h"
#include "selection/detector.h"
#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"
#include "settings/hotkey_recorder_widget.h"
#include "settings/settings_file_watch.h"
#include "settings/settings_window.h"
#include "settings/style_settings_view.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace glimso {

// Runs as the command channel's `beforeRequest` hook, ahead of each request; without a watch it
// does nothing.
void AppDelegate::takeInSettingsChanges()
{
    if (settingsWatch_) settingsWatch_->catchUp();
}

// Only the property's name arrives; the value is read back from `settings_`, which must hold the
// new one by then. Properties other than the two shortcuts are logged and leave the menu as it is.
void AppDelegate::settingChangedElsewhere(const QString& property)
{
    AppLog::info(QStringLiteral("app"), QStringLiteral("setting changed elsewhere: ") + property);
    // Everything else is read when it is used; a shortcut has to be registered anew.
    if (property == QLatin1String("hotKey"))
        hotKeys_->registerHotKey(settings_.hotKey(), HotKeySlot::capture);
    else if (property == QLatin1String("recaptureHotKey"))
        hotKeys_->registerHotKey(settings_.recaptureHotKey(), HotKeySlot::recapture);
    else
        return;
    updateMenu();
}

// The two pointers stay owned by `platform_` and may be null. The callback holds a QPointer, so it
// does nothing once the delegate is gone.
PermissionMonitor::Services AppDelegate::permissionServices()
{
    return {platform_.captureAccess.get(), platform_.accessibilitySwitch.get(),
            [self = QPointer<AppDelegate>(this)] {
                if (self) self->detector_->enableWebAccessibilityForRunningApps();
            }};
}

// The stored launch time is copied out before the present one replaces it. If the last launch was
// on Monday at 9:00 and this one is on Tuesday, both looks get Monday 9:00 as `since`.
void AppDelegate::checkCrashesAtLaunch()
{
    const QString statePath = CrashReporter::statePath();
    CrashCheckState state = CrashReporter::load(statePath);
    const std::optional<QDateTime> previous = state.lastLaunch;
    state.lastLaunch = QDateTime::currentDateTime();
    CrashReporter::store(statePath, state);
    if (!previous) return; // the first run ever
    // Twice: a report that is written only after the first look is found by the second.
    for (int afterMs : {crashOfferFirstMs, crashOfferSecondMs})
        QTimer::singleShot(afterMs, this, [this, since = *previous] { offerCrashReport(since); });
}

// Runs twice per launch with the same `since`. `askingAboutCrash_` keeps the second look from
// opening another box over the first; `handledReport` keeps the same report from being offered
// again once that box is closed, also after later launches.
void AppDelegate::offerCrashReport(const QDateTime& since)
{
    if (askingAboutCrash_ || quitting_) return;
    const auto report = CrashReporter::newestReport(crashReportFolder_, since, QString::fromLatin1(build::bundleIdentifier));
    if (!report) return;
    const QString statePath = CrashReporter::statePath();
    // Loaded afresh rather than kept from the launch check, so that storing it below writes back
    // the launch time already recorded there.
    CrashCheckState state = CrashReporter::load(statePath);
    const QString name = QFileInfo(*report).fileName();
    if (state.handledReport == name) return; // offered before
    // Stored before the question is asked: a report is offered once, even if the user declines or
    // Glimso ends with the box still open.
    state.handledReport = name;
    CrashReporter::store(statePath, state);
    askingAboutCrash_ = true;
    AppLog::info(QStringLiteral("app"), QStringLiteral("crash report from the previous run found; asking the user"));

    auto* box = new QMessageBox(QMessageBox::Warning, tr("Glimso quit unexpectedly"), tr("Glimso quit unexpectedly"),
                                QMessageBox::NoButton);
    box->setWindowRole(QStringLiteral("crash-offer"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(
        tr("Send a report to help fix it? An email draft to %1 opens with the details: app and system version, "
           "computer model, the crash stack and Glimso's recent log lines. It never contains screenshots, file "
           "names or window titles, and you can read and edit everything before you send it.")
            .arg(Feedback::supportAddress()));
    QPushButton* send = box->addButton(tr("Send Report…"), QMessageBox::AcceptRole);
    box->addButton(tr("Don't Send"), QMessageBox::RejectRole);
    box->setDefaultButton(send);
    // The flag is cleared first, since the return for "Don't Send" would otherwise leave it set
    // and block further offers. The report is read only after consent; if that fails, `summary`
    // stays empty and the draft is still composed.
    connect(box, &QMessageBox::finished, this, [this, box, send, path = *report] {
        askingAboutCrash_ = false;
        if (box->clickedButton() != send) return;
        std::optional<CrashSummary> summary;
        if (const RegularFile::Read report = RegularFile::read(path, 64 * 1024 * 1024))
            summary = CrashSummary::parse(QString::fromUtf8(*report.bytes));
        composeFeedback(ReportKind::crash, summary);
    });
    box->open();
}

// Without a mail service this returns silently. A missing private folder does not stop it: compose
// then gets an empty path. Only the outcome `failed` opens a box here.
void AppDelegate::composeFeedback(ReportKind kind, const std::optional<CrashSummary>& crash)
{
    if (!platform_.mail) return;
    // The report for attaching goes to Glimso's private folder: a fixed name in the
    // shared temporary folder could be a link planted by someone else.
    const PrivateFolder::Outcome folder = PrivateFolder::runtimeFolder();
    const Feedback::Composed composed =
        Feedback::compose(kind, crash, *platform_.mail, platform_.fileViewer.get(), folder.ok() ? folder.path : QString());
    if (composed.way != Feedback::Composed::Way::failed) return;
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Could not open an email draft"),
                                tr("Could not open an email draft"), QMessageBox::Ok);
    box->setWindowRole(QStringLiteral("mail-failed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(Feedback::failedDraftAdvice(composed));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse); // the address and the path, to copy
    box->open();
}

// `title` serves as window title and as headline, `text` goes below it. The call does not wait for
// the user, and the box deletes itself when closed, so the caller has nothing to keep.
void AppDelegate::showOpenFailureAlert(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok);
    box->setWindowRole(QStringLiteral("open-failed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(text);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse); // the path, to copy
    box->open();
    box->raise();
    box->activateWindow();
}

// The window and its hooks are made on the first call and reused after that; later calls only
// switch to `tab`. The hooks capture `this`, so the window must not outlive the delegate.
void AppDelegate::showSettings(SettingsTab tab)
{
    if (!settingsWindow_) {
        loginItem_ = std::make_unique<LoginItem>();
        SettingsWindowHooks hooks;
        hooks.hotKeys = hotKeys_.get();
        hooks.updateMenu = [this] { updateMenu(); };
        hooks.openSaveFolder = [this] { openSaveFolder(); };
        // Blocks in `exec` until the folder dialog closes. A cancelled dialog gives an empty
        // string, which the caller has to take as no choice.
        hooks.chooseFolder = [](QWidget* parent, const QString& start) {
            QFileDialog dialog(parent, tr("Choose a Save Folder"), start);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            dialog.setLabelText(QFileDialog::Accept, tr("Choose"));
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                ? dialog.selectedFiles().first()
                : QString();
        };
        // The hooks hold this plain pointer while `loginItem_` keeps ownership, so the login item
        // must live as long as the settings window can call them.
        LoginItem* login = loginItem_.get();
        // Filled by position: is it on, switch it, last error, refresh. The order has to match the
        // members of the hook.
        hooks.loginItem = {[login] { return login->isEnabled(); }, [login](bool on) { login->setEnabled(on); },
                           [login] { return login->lastError(); }, [login] { login->refresh(); }};
        hooks.makeShortcutRecorder = [this](HotKeySlot slot, QWidget* parent) -> QWidget* {
            return new HotKeyRecorderWidget(settings_, *hotKeys_, slot, [this] { updateMenu(); }, parent);
        };
        hooks.makeStyleTab = [this](QWidget* parent) -> QWidget* { return new StyleSettingsView(settings_, parent); };
        hooks.showPermissions = [this] { showOnboarding(); };
        hooks.relaunch = [this] { relaunch(); };
        settingsWindow_ = std::make_unique<SettingsWindow>(settings_, std::move(hooks));
    }
    settingsWindow_->show(tab);
}

void AppDelegate::showAbout()
{
    // The box deletes itself on closing, and this test relies on `about_` being null from then on.
    // While it is open, asking again only raises the same box.
    if (!about_) {
        about_ = new QMessageBox(QMessageBox::NoIcon, tr("About Glimso"),
                                 tr("<b>Glimso</b> %1 (%2)<br>Screenshots of areas, windows and controls.")
                                     .arg(QLatin1String(build::version), QLatin1String(build::buildNumber)),
                                 QMessageBox::Ok);
        about_->setWindowRole(QStringLiteral("about"));
        // Falls back to the drawn mark when there is no tray icon to take the picture from.
        about_->setIconPixmap(trayIcon_.isNull() ? appIcon().pixmap(64) : trayIcon_.pixmap(64));
        about_->setAttribute(Qt::WA_DeleteOnClose);
        about_->setModal(false);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void AppDelegate::showOnboarding()
{
    if (!onboarding_) {
        // The last argument is true only if a window service exists and says that it does not list
        // windows; with no service at all it is false.
        onboarding_ = std::make_unique<OnboardingWindow>(
            permissionServices(),
            [this] {
                // A platform without a shortcut service counts as having shortcuts. Only a service
                // that is present and does not register them yields the empty string in place of
                // the shortcut's text.
                const bool shortcuts = !platform_.hotKeys || platform_.hotKeys->registersShortcuts();
                return shortcuts ? settings_.hotKey().display() : QString();
            },
            onboardingStatePath_, platform_.windows && !platform_.windows->listsWindows());
        onboarding_->onRestart = [this] { relaunch(); };
    }
    onboarding_->present();
}

// The instance lock is a local of runApplication and is held until that returns, and a new process
// that finds it held exits with "already running". Starting the new instance and quitting this one
// must therefore be coordinated; both are handed to PermissionMonitor::relaunch together.
void AppDelegate::relaunch()
{
    AppLog::info(QStringLiteral("app"), QStringLiteral("relaunching"));
    PermissionMonitor::relaunch([this] { quit(); }, startNewInstance);
}

} // namespace glimso
