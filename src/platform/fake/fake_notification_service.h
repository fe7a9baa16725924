#pragma once

#include "platform/notification_service.h"

#include <vector>

namespace glimso {

// A notification server that keeps what it is shown; tests say what it offers and choose
// its actions.
class FakeNotificationService : public NotificationService {
public:
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

    struct Shown {
        Notification notification;
        std::function<void(const QString&)> onAction;
    };
    std::vector<Shown> shown;

    void show(std::function<Notification(const QStringList&)> make,
              std::function<void(const QString&)> onAction) override
    {
        shown.push_back({make(capabilities), std::move(onAction)});
    }
    // The user chose `action` on the `index`th notification.
    void invoke(std::size_t index, const QString& action)
    {
        if (index < shown.size() && shown[index].onAction) shown[index].onAction(action);
    }
};

} // namespace glimso
