/*
 * Builds the tray icon's menu once, in the constructor, and supplies the texts that vary with the
 * shortcut or the number of steps. The public pointers refer to entries that belong to the QMenu
 * held in menu_, so they are valid only as long as the StatusMenu itself. The two warning lines
 * start hidden; setWarningVisible later gives them their text and shows or hides them.
 */
#include "app/status_menu.h"

#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace glimso {

namespace {
const QColor warningOrange(0xff, 0x95, 0x00);
constexpr int warningIndent = 18; // one indentation step under its entry
} // namespace

StatusMenu::StatusMenu() : menu_(std::make_unique<QMenu>())
{
    QMenu* m = menu_.get();
    // QMenu leaves the tooltips of its entries off by default; without this the explanation on the
    // scrolling entry would not appear.
    m->setToolTipsVisible(true);

    // Entries appear in the order they are added, so each warning has to be made directly after
    // the entry it belongs to.
    captureItem = m->addAction(QString());
    captureWarning = makeWarning(m);
    recaptureItem = m->addAction(QString());
    recaptureWarning = makeWarning(m);

    captureTextItem = m->addAction(tr("Capture Text…"));
    scrollItem = m->addAction(tr("Scrolling Capture…"));
    scrollItem->setToolTip(tr("Pick the scrollable area; Glimso scrolls it and joins the frames. Esc stops."));

    delayMenu = m->addMenu(tr("Capture After Delay"));
    for (int seconds : {3, 5, 10}) {
        QAction* item = delayMenu->addAction(tr("%n seconds", nullptr, seconds));
        // The delay travels with the action, so a handler can read the seconds from data() instead
        // of taking them from the translated title.
        item->setData(seconds);
        delayItems << item;
    }

    stepItem = m->addAction(tr("Start Step Recording"));
    stepItem->setCheckable(true);

    historyMenu = m->addMenu(tr("Recent Captures"));
    historyMenu->addAction(tr("No captures yet"))->setEnabled(false);

    openFolderItem = m->addAction(tr("Open Save Folder"));
    m->addSeparator();
    settingsItem = m->addAction(tr("Settings…"));
    settingsItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    permissionsItem = m->addAction(tr("Permissions…"));
    m->addSeparator();
    aboutItem = m->addAction(tr("About Glimso…"));
    updatesItem = m->addAction(tr("Check for Updates…"));
    supportItem = m->addAction(tr("Support Glimso…"));
    feedbackMenu = m->addMenu(tr("Send Feedback…"));
    reportProblemItem = feedbackMenu->addAction(tr("Report a Problem…"));
    suggestFeatureItem = feedbackMenu->addAction(tr("Suggest a Feature…"));
    m->addSeparator();
    quitItem = m->addAction(tr("Quit Glimso"));
    quitItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
}

// Defined here, where QMenu is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
StatusMenu::~StatusMenu() = default;

QString StatusMenu::captureTitle(const QString& shortcut)
{
    return tr("Capture Area…  (%1)").arg(shortcut);
}

QString StatusMenu::recaptureTitle(const QString& shortcut)
{
    return tr("Capture Last Region Again  (%1)").arg(shortcut);
}

QString StatusMenu::toolTip(const QString& shortcut)
{
    if (shortcut.isEmpty()) return QStringLiteral("Glimso");
    return tr("Glimso (%1 captures an area)").arg(shortcut);
}

QString StatusMenu::stopStepsTitle(int steps)
{
    return tr("Stop Step Recording (%1 so far)…").arg(steps);
}

QString StatusMenu::warningText(bool desktopTakesShortcuts)
{
    if (!desktopTakesShortcuts) return tr("⚠︎ Set a shortcut in your desktop's keyboard settings");
    return tr("⚠︎ This shortcut is already in use by another app. Choose a different one.");
}

void StatusMenu::setWarningVisible(QWidgetAction* warning, bool visible, bool desktopTakesShortcuts)
{
    const QString text = warningText(desktopTakesShortcuts);
    // The action and its label each hold a copy of the text, so both are set, even when the line
    // is about to be hidden.
    warning->setText(text);
    QWidget* line = warning->defaultWidget();
    if (auto* label = qobject_cast<QLabel*>(line)) label->setText(text);
    warning->setVisible(visible);
    // QMenu lays out and shows the widgets of visible entries only: the line of an entry
    // just hidden would stay where it was, over the entry that moves up into its place.
    if (line && !visible) line->hide();
}

// A disabled line in small orange type. Qt's own menus show the label; menus exported to
// the desktop (D-Bus trays) show the action's plain text instead.
QWidgetAction* StatusMenu::makeWarning(QMenu* menu)
{
    auto* action = new QWidgetAction(menu);
    auto* label = new QLabel;
    QFont font = label->font();
    // pointSizeF() is -1 for a font sized in pixels, and 8 points is used then. Otherwise the size
    // shrinks to 85 percent, 10 points becoming 8.5.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.85 : 8);
    label->setFont(font);
    QPalette palette = label->palette();
    // The line is disabled further down, so the Disabled group needs the orange too; setting only
    // the active colours would leave it in the usual grey.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, warningOrange);
    label->setPalette(palette);
    label->setContentsMargins(warningIndent, 2, 8, 2);
    // The action takes ownership of the label, and the menu owns the action, so neither is deleted
    // by hand.
    action->setDefaultWidget(label);
    action->setEnabled(false);
    action->setVisible(false);
    menu->addAction(action);
    return action;
}

} // namespace glimso
