#pragma once

#include "capture/capture_follow_ups.h"
#include "platform/notification_service.h"

#include <QCoreApplication>

namespace glimso {

// What the notification after a capture says: what happened, the file's name or the
// text's first line, a thumbnail, and, where the server offers actions and there is a
// file, "Open", "Edit" and "Show in Folder" ("default", a click on it, edits).
class CaptureNotification {
    Q_DECLARE_TR_FUNCTIONS(glimso::CaptureNotification)
public:
    static constexpr int kThumbnailSide = 256; // the picture's longer side at most
    static constexpr int kTextLength = 120;    // the first line is cut after this many characters

    static NotificationService::Notification content(const CaptureNotice& notice, const QStringList& capabilities);
    // The file the actions act on: the saved file or step, else the history copy.
    static std::optional<QString> actionFile(const CaptureNotice& notice);
    // The first line of the text that is not blank, trimmed and cut to kTextLength.
    static QString firstLine(const QString& text);
};

} // namespace glimso
