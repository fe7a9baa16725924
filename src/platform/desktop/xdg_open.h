#pragma once

#include "platform/file_viewer.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

namespace glimso::XdgOpen {

// What xdg-open's exit status means (xdg-utils: 1 wrong use, 2 no such file, 3 no
// application for it, 4 the application failed; 127 from the shell: no xdg-open).
std::optional<OpenFailure> failureOf(int exitStatus);

// Hands `url` (a folder or a link) to the desktop through xdg-open, without waiting.
// `done` is called once, on the main thread, with the failure, or with nothing once
// xdg-open has succeeded or is still busy after `patienceSeconds` (an application that
// xdg-open runs in the foreground), which is then left running, whatever Glimso does. No
// call after `context` has gone. `program` stands for xdg-open in tests.
void open(const QUrl& url, std::function<void(std::optional<OpenFailure>)> done, QObject* context,
          int patienceSeconds = 5, const QString& program = QStringLiteral("xdg-open"));

} // namespace glimso::XdgOpen
