#pragma once

#include "platform/wayland/kwin_window_table.h"
#include "platform/window_service.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace glimso {

// KWin's windows, which a Wayland client cannot see for itself: a small KWin script reads
// the workspace's windows with their frames and stacking and hands them back over D-Bus.
namespace KWinWindows {

// Whether the session bus has KWin's scripting (org.kde.KWin, /Scripting).
bool offered();

// The script that reports the windows to `service` (a bus name) at `path`, calling
// org.glimso.KWinWindows.Report with a JSON list.
QString script(const QString& service, const QString& path);

// What the script reported: the windows the user can see now (not minimised, on the
// current desktop, neither the desktop, a panel, a notification nor a tooltip), front to
// back, numbered through `table`, which also keeps them for captures. `active` gets the
// number of the window with the focus, when one has.
std::vector<WindowEntry> parse(const QByteArray& json, KWinWindowTable& table, std::optional<uint32_t>* active);

// Runs the script and waits for its report, up to `timeoutMs`, on a thread of its own; an
// empty string when KWin did not answer.
QByteArray report(int timeoutMs, QString* error);

} // namespace KWinWindows

class KWinWindowService : public WindowService {
public:
    explicit KWinWindowService(std::shared_ptr<KWinWindowTable> table) : m_table(std::move(table)) {}
    std::vector<WindowEntry> onScreenWindows() override;
    std::optional<uint32_t> activeWindow() override;

private:
    std::shared_ptr<KWinWindowTable> m_table;
};

} // namespace glimso
