/*
 * Builds a fixed-size window whose three tabs each sit in a scroll area and share one set of
 * hooks. Tab positions double as SettingsTab values, so show and currentTab convert between them
 * by a plain cast. Each time the window becomes active, it refreshes what may have changed outside
 * it.
 */
#include "settings/settings_window.h"

#include "settings/app_settings.h"
#include "settings/general_tab.h"
#include "settings/output_tab.h"
#include "settings/wheel_guard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace glimso {

namespace {

// Each tab scrolls, so larger fonts or a longer translation never cut a row off.
QScrollArea* scrolling(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// Takes the first name the icon theme has, so names go from preferred to fallback; with none found
// the icon is null and the tab shows only its text.
QIcon themeIcon(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        if (!icon.isNull()) return icon;
    }
    return {};
}

} // namespace

SettingsWindow::SettingsWindow(AppSettings& settings, SettingsWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      hooks_(std::move(hooks))
{
    setWindowTitle(tr("Glimso Settings"));
    setWindowRole(QStringLiteral("settings"));
    setAccessibleName(tr("Glimso Settings"));
    setFixedSize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    tabs_->setAccessibleName(tr("Settings"));
    layout->addWidget(tabs_);

    // The constructor's `hooks` was moved from in the initializer list, so only hooks_ is usable
    // here.
    general_ = new GeneralTab(settings, hooks_);
    output_ = new OutputTab(settings, hooks_);
    // Tabs must be added in SettingsTab order: general 0, output 1, style 2.
    tabs_->addTab(scrolling(general_, tabs_), themeIcon({"preferences-system", "preferences-other"}), tr("General"));
    tabs_->addTab(scrolling(output_, tabs_), themeIcon({"document-save", "folder-download"}), tr("Output"));
    // The hook may be unset or return null; a label then stands in, so index 2 still exists.
    QWidget* style = hooks_.makeStyleTab ? hooks_.makeStyleTab(nullptr) : nullptr;
    if (!style) style = new QLabel(tr("Style settings are not available."));
    tabs_->addTab(scrolling(style, tabs_), themeIcon({"preferences-desktop-theme", "applications-graphics"}),
                  tr("Style"));

    // The tabs scroll: a wheel turned over a choice scrolls them rather than change it.
    WheelGuard::install(this);

    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::show(SettingsTab tab)
{
    tabs_->setCurrentIndex(int(tab));
    // Centred on the first show only; later shows keep the user's position. With 1920 × 1080
    // available at the origin, (959, 539) minus (269, 309) puts the corner at (690, 230).
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Qualified because show(SettingsTab) hides the base class's show().
    QWidget::show();
    raise();
    activateWindow();
}

SettingsTab SettingsWindow::currentTab() const { return SettingsTab(tabs_->currentIndex()); }

bool SettingsWindow::event(QEvent* event)
{
    // The login item may have been switched outside Glimso meanwhile.
    if (event->type() == QEvent::WindowActivate) {
        if (hooks_.loginItem.refresh) hooks_.loginItem.refresh();
        general_->refreshLoginItem();
        output_->refresh(QStringLiteral("saveFolderPath")); // the folder may have come or gone
    }
    return QWidget::event(event);
}

} // namespace glimso
