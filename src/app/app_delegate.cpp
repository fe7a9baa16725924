#include "app/app_delegate.h"

#include "app/app_icon.h"
#include "capture/capture_session.h"
#include "core/build_info.h"
#include "diagnostics/app_log.h"
#include "diagnostics/system_info.h"
#include "selection/detector.h"
#include "platform/platform.h"
#include "settings/app_settings.h"
#include "settings/hotkey_manager.h"

#include "app/url_command.h"

#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QSystemTrayIcon>

namespace glimso {

QPointer<AppDelegate> AppDelegate::shared_;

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
      detector_(std::make_unique<Detector>(*platform.windows, platform.accessibility.get(),
                                           int(QCoreApplication::applicationPid())))
{
    shared_ = this;
    connect(hotKeys_.get(), &HotKeyManager::capturePressed, this,
            [this] { startCapture(false, false); });
    connect(hotKeys_.get(), &HotKeyManager::recapturePressed, this, [this] { recaptureLast(); });
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared() { return shared_.data(); }

void AppDelegate::applicationDidFinishLaunching()
{
    AppLog::info(QStringLiteral("app"), launchLine());
    buildStatusItem();
    registerHotKeys();
}

void AppDelegate::buildStatusItem()
{
    menu_ = std::make_unique<QMenu>();
    QAction* quit = menu_->addAction(tr("Quit Glimso"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    statusItem_ = new QSystemTrayIcon(appIcon(), this);
    statusItem_->setToolTip(QStringLiteral("Glimso"));
    statusItem_->setContextMenu(menu_.get());
    statusItem_->show();
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        AppLog::info(QStringLiteral("app"), QStringLiteral("no system tray on this desktop"));
}

void AppDelegate::registerHotKeys()
{
    hotKeys_->registerHotKey(settings_.hotKey(), HotKeySlot::capture);
    hotKeys_->registerHotKey(settings_.recaptureHotKey(), HotKeySlot::recapture);
}

void AppDelegate::startCapture(bool textMode, bool scrollMode)
{
    AppLog::info(QStringLiteral("capture"),
                 QStringLiteral("capture requested text=%1 scroll=%2").arg(textMode).arg(scrollMode));
    if (session_) return; // one capture at a time
    // Text and scrolling captures join here; until then every mode saves an image.
    auto* session = new CaptureSession(platform_, *detector_, settings_, this);
    session_ = session;
    session->onFinish = [session] { session->deleteLater(); };
    session->begin();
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
    if (session_ || countdownTimer_) return;
    auto showRemaining = [this](int remaining) {
        countdownTitle_ = remaining > 0 ? QStringLiteral(" %1").arg(remaining) : QString();
        if (statusItem_)
            statusItem_->setToolTip(countdownTitle_.isEmpty() ? QStringLiteral("Glimso") : countdownTitle_);
    };
    showRemaining(seconds);
    countdownTimer_ = new QTimer(this);
    countdownTimer_->setInterval(1000);
    connect(countdownTimer_, &QTimer::timeout, this, [this, showRemaining, remaining = seconds]() mutable {
        --remaining;
        showRemaining(remaining);
        if (remaining > 0) return;
        countdownTimer_->deleteLater();
        countdownTimer_ = nullptr;
        startCapture(false, false);
    });
    countdownTimer_->start();
}

void AppDelegate::recaptureLast()
{
    AppLog::info(QStringLiteral("capture"), QStringLiteral("recapture requested"));
}

} // namespace glimso
