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

    // Reads the file now instead of when the events settle. A command that wrote the file
    // has returned before its next command reaches the running Glimso, whose file events may
    // still be on their way: each request takes in the file first, so no capture after a
    // `settings set` ever uses the value before it.
    void catchUp();

private:
    void watchPaths();
    void somethingChanged();

    AppSettings& settings_;
    QString filePath_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
};

} // namespace glimso
