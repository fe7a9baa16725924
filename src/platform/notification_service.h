#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace glimso {

// The desktop's notifications (org.freedesktop.Notifications). Main thread only.
class NotificationService {
public:
    struct Notification {
        QString summary;
        QString body;
        QImage image; // shown beside the text; null: Glimso's icon
        QList<std::pair<QString, QString>> actions; // key and label; "default" is a click on it
    };

    virtual ~NotificationService() = default;

    // Asks the notification server what it offers ("actions", "body-markup", …), then shows
    // what `make` builds for that; `onAction` gets the key of an action the user chose, as
    // long as the notification is there. Without a server nothing shows and nothing is
    // called.
    virtual void show(std::function<Notification(const QStringList& capabilities)> make,
                      std::function<void(const QString& action)> onAction) = 0;
};

} // namespace glimso
