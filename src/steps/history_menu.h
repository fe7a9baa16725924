#pragma once

#include <QDateTime>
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
// open: one row a capture, titled with its date and showing its thumbnail. A click copies
// the capture; with Alt held it shows the file in its folder, with Shift held it pins it to
// the screen (`onPin`). The keys are read when the
// row is chosen, since a tray menu the desktop draws tells Glimso nothing of them.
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

    // Whether a row chosen with `held` shows its file instead of copying it: Alt alone.
    static bool revealsFile(Qt::KeyboardModifiers held);
    // Whether a row chosen with `held` pins its capture to the screen: Shift alone.
    static bool pinsFile(Qt::KeyboardModifiers held);

    // Pins a capture's file; without it a Shift+click copies like a click.
    std::function<void(const QString& path)> onPin;

    // The keys held at this moment (QGuiApplication::queryKeyboardModifiers); tests replace it.
    std::function<Qt::KeyboardModifiers()> heldKeys;

private:
    QPointer<QMenu> m_menu;
    const AppSettings& m_settings;
    Clipboard& m_clipboard;
    FileViewer& m_viewer;
    std::function<QString()> m_folder;
};

} // namespace glimso
