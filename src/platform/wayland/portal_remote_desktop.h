#pragma once

#include "core/geometry.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace glimso {

class PortalRequest;

// What the RemoteDesktop portal's answers mean. Pure.
namespace RemoteDesktopAnswer {

// A screen-cast stream of the session: a monitor, where it lies in the layout.
struct Stream {
    uint32_t node = 0;
    Rect rect;
};
// The stream under a layout point, and the point within it; nothing when none is.
struct OnStream {
    uint32_t node = 0;
    Point at;
    friend bool operator==(const OnStream&, const OnStream&) = default;
};
std::optional<OnStream> onStream(const std::vector<Stream>& streams, Point layout);

// A Response's code as the portals send it.
enum class Verdict { granted, declined, failed };
Verdict verdict(uint response);

} // namespace RemoteDesktopAnswer

// Synthetic pointer input through the desktop portal (org.freedesktop.portal.RemoteDesktop),
// where the compositor gives a client nothing of its own (GNOME): a session with the
// pointer and the monitors' streams (absolute motion needs a stream), which the desktop
// asks the user for once; a newer portal keeps the grant (persist mode 2) under a restore
// token, stored in Glimso's state folder, so that the next session does not ask again.
// A session is opened for a run and closed after it: an open one shows the desktop's
// remote-control indicator. Main thread.
class PortalRemoteDesktop : public QObject {
    Q_OBJECT
public:
    // Whether the session bus's portal offers a pointer (asks it, waiting at most a second).
    static bool offered();
    // Where the restore token is kept: $XDG_STATE_HOME/Glimso/remote-desktop.json.
    static QString tokenPath();

    explicit PortalRemoteDesktop(QString tokenPath, QObject* parent = nullptr);
    ~PortalRemoteDesktop() override;

    // Opens a session, the desktop asking the user where it must. `done` gets nothing
    // once the pointer may be driven, else why not (for the user, translated). Once.
    void open(std::function<void(std::optional<QString> refusal)> done);
    bool isOpen() const { return m_open; }
    void close();

    // Pointer events into the open session (ignored otherwise). `to` in the layout.
    void moveTo(Point to);
    void scrollPoints(double points);
    void scrollNotches(int notches);

private:
    void step(const QString& interface, const QString& method, QList<QVariant> arguments, QVariantMap options,
              int answerTimeoutMs, std::function<void(const QVariantMap&)> next);
    void fail(const QString& reason, const QString& detail);
    void notify(const QString& method, const QList<QVariant>& arguments);

    QString m_tokenPath;
    QString m_session;
    std::vector<RemoteDesktopAnswer::Stream> m_streams;
    std::function<void(std::optional<QString>)> m_done;
    QPointer<PortalRequest> m_request;
    QTimer m_timeout;
    bool m_open = false;
};

} // namespace glimso
