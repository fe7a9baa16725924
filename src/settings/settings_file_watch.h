#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace glimso {

class AppSettings;

// Keeps the running Glimso's settings in step with the file when another process writes
// it (`glimso settings set`): on a change the store reads the file again. Writers replace
// the file by a rename, so its folder is watched too, and the file is watched again under
// its new inode. A burst of events (a write is several) becomes one reload.
class SettingsFileWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 30;

    SettingsFileWatch(AppSettings& settings, const QString& filePath, QObject* parent = nullptr);
    ~SettingsFileWatch() override;

private:
    void watchPaths();
    void somethingChanged();

    AppSettings& settings_;
    QString filePath_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
};

} // namespace glimso
