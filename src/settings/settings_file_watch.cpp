#include "settings/settings_file_watch.h"

#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace glimso {

SettingsFileWatch::SettingsFileWatch(AppSettings& settings, const QString& filePath, QObject* parent)
    : QObject(parent), settings_(settings), filePath_(filePath), watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        watchPaths();
        settings_.reload();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SettingsFileWatch::somethingChanged);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SettingsFileWatch::somethingChanged);
    // The folder may not exist before the first write: it is made here so it can be watched.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    watchPaths();
}

SettingsFileWatch::~SettingsFileWatch() = default;

void SettingsFileWatch::watchPaths()
{
    // A replaced file may still be watched under its old inode: watch the path afresh.
    // The folder's watch outlives any replacement.
    const QString folder = QFileInfo(filePath_).absolutePath();
    if (!watcher_->directories().contains(folder)) watcher_->addPath(folder);
    if (watcher_->files().contains(filePath_)) watcher_->removePath(filePath_);
    if (QFileInfo::exists(filePath_)) watcher_->addPath(filePath_);
}

void SettingsFileWatch::catchUp()
{
    settle_->stop();
    watchPaths();
    settings_.reload();
}

void SettingsFileWatch::somethingChanged()
{
    // Lock files and temporaries come and go beside the settings file: each restarts the
    // short wait, and the file is read once the writer is done.
    settle_->start();
}

} // namespace glimso
