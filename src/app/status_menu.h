#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <memory>

class QAction;
class QMenu;
class QWidgetAction;

namespace glimso {

// The tray icon's menu: its entries in their order, with their fixed texts. The
// controller connects the entries and sets the titles that change (updateMenu).
class StatusMenu {
    Q_DECLARE_TR_FUNCTIONS(glimso::StatusMenu)
public:
    StatusMenu();
    ~StatusMenu();

    QMenu* menu() const { return menu_.get(); }

    // The title of the capture entries: "Capture Area…  (Ctrl+Alt+P)", with two blanks
    // before the parenthesis.
    static QString captureTitle(const QString& shortcut);
    static QString recaptureTitle(const QString& shortcut);
    // The tray icon's tooltip at rest: "Glimso (Ctrl+Alt+P captures an area)", or "Glimso"
    // without a shortcut of Glimso's own.
    static QString toolTip(const QString& shortcut);
    // "Stop Step Recording (3 so far)…"
    static QString stopStepsTitle(int steps);
    // "⚠︎ This shortcut is already in use…", the text of both warning lines; where the
    // desktop takes no shortcuts from applications (Wayland), where to set one instead.
    static QString warningText(bool desktopTakesShortcuts = true);
    static void setWarningVisible(QWidgetAction* warning, bool visible, bool desktopTakesShortcuts = true);

    QAction* captureItem = nullptr;
    QWidgetAction* captureWarning = nullptr;
    QAction* recaptureItem = nullptr;
    QWidgetAction* recaptureWarning = nullptr;
    QAction* captureTextItem = nullptr;
    QAction* scrollItem = nullptr;
    QMenu* delayMenu = nullptr;
    QList<QAction*> delayItems; // 3, 5 and 10 seconds; each action's data is its seconds
    QAction* stepItem = nullptr;
    QMenu* historyMenu = nullptr;
    QAction* openFolderItem = nullptr;
    QAction* settingsItem = nullptr;
    QAction* permissionsItem = nullptr;
    QAction* aboutItem = nullptr;
    QAction* updatesItem = nullptr;
    QAction* supportItem = nullptr;
    QMenu* feedbackMenu = nullptr;
    QAction* reportProblemItem = nullptr;
    QAction* suggestFeatureItem = nullptr;
    QAction* quitItem = nullptr;

private:
    static QWidgetAction* makeWarning(QMenu* menu);

    std::unique_ptr<QMenu> menu_;
};

} // namespace glimso
