#pragma once

#include "platform/wayland/portal_screenshot.h"

#include <QEventLoop>
#include <QObject>
#include <optional>

namespace glimso {

// Receives the one Response signal of a portal request and ends the wait for it.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    std::optional<PortalScreenshot::Outcome> answer;
    QEventLoop loop;

public slots:
    void onResponse(uint response, const QVariantMap& results)
    {
        answer = PortalScreenshot::outcome(response, results);
        loop.quit();
    }
};

} // namespace glimso
