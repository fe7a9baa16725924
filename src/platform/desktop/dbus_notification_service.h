#pragma once

#include "platform/notification_service.h"

#include <QByteArray>
#include <QObject>
#include <map>

namespace glimso {

// Notifications through org.freedesktop.Notifications on the session bus. The picture
// goes in the "image-data" hint, so no file of it is written anywhere; the server's
// ActionInvoked signal reaches the notification's `onAction` until NotificationClosed.
class DBusNotificationService : public QObject, public NotificationService {
    Q_OBJECT
public:
    explicit DBusNotificationService(QObject* parent = nullptr);

    void show(std::function<Notification(const QStringList&)> make,
              std::function<void(const QString&)> onAction) override;

    // The "image-data" hint's fields (iiibiiay): width, height, bytes per row, alpha,
    // 8 bits per sample, 4 channels, the RGBA bytes (not premultiplied), row after row.
    struct ImageData {
        int width = 0;
        int height = 0;
        int rowStride = 0;
        bool hasAlpha = true;
        int bitsPerSample = 8;
        int channels = 4;
        QByteArray data;
    };
    static ImageData imageData(const QImage& image);

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    void notify(const Notification& notification, std::function<void(const QString&)> onAction);

    bool m_listening = false;
    std::map<uint, std::function<void(const QString&)>> m_actions; // by notification id
};

} // namespace glimso
