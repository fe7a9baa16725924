#pragma once

#include <QString>

class QSystemTrayIcon;

// Short messages to the user outside any window: a command Glimso cannot carry out yet,
// or how to reach Glimso on a desktop without a tray.
namespace glimso::Notices {

// A balloon from the tray icon when a tray shows it; otherwise a desktop notification
// (org.freedesktop.Notifications); without either, only the log line every notice gets.
void show(QSystemTrayIcon* tray, const QString& text);

// A desktop notification, asked for without waiting for the answer; an unreachable
// notification service is only logged.
void notifyDesktop(const QString& text);

} // namespace glimso::Notices
