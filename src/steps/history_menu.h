#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QMenu;

namespace glimso {

class AppSettings;
class Clipboard;
class FileViewer;

// Fills the "Recent Captures" submenu from the history folder each time it is about to
// open. Each capture is a submenu of its own, titled with its date and showing its
// thumbnail, holding "Copy" and "Show in Folder": tray menus drawn by the desktop cannot
// tell an Alt-click from a click, and this works in every one of them.
class HistoryMenu : public QObject {
    Q_OBJECT
public:
    HistoryMenu(QMenu* menu, const AppSettings& settings, Clipboard& clipboard, FileViewer& viewer,
                std::function<QString()> folder, QObject* parent = nullptr);

    // Rebuilds the submenu from the folder; runs whenever it is about to show.
    void rebuild();

    // An entry's title: short date and time with seconds in the current locale, the
    // current moment's when the date is unknown.
    static QString entryTitle(const std::optional<QDateTime>& date);

private:
    QPointer<QMenu> m_menu;
    const AppSettings& m_settings;
    Clipboard& m_clipboard;
    FileViewer& m_viewer;
    std::function<QString()> m_folder;
    QList<QPointer<QMenu>> m_entryMenus;
};

} // namespace glimso
