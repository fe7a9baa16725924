#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <future>

namespace glimso {

// Application names from the installed desktop entries ("Widget Factory" rather than the
// process name "gtk3-widget-factory"), found through a window's WM_CLASS.
class DesktopNames {
public:
    // Entry name by lower-case key: the entry's StartupWMClass and its file name.
    struct Index {
        QHash<QString, QString> byWmClass;
        QHash<QString, QString> byFileName;
    };

    // The one process-wide index; the first call starts reading the entries in the
    // background.
    static DesktopNames& shared();

    // The entry's name for a window's WM_CLASS instance and class; empty when unknown or
    // while the entries are still being read (the caller then names the process instead).
    QString nameFor(const QString& instance, const QString& className) const;

    // Reads the "applications" folders under the given data folders, earlier ones winning.
    static Index readIndex(const QStringList& dataDirs);
    // The lookup rule on a finished index.
    static QString lookUp(const Index& index, const QString& instance, const QString& className);
    // $XDG_DATA_HOME, then $XDG_DATA_DIRS, with their defaults.
    static QStringList dataDirs();

private:
    DesktopNames();
    std::shared_future<Index> m_index;
};

} // namespace glimso
