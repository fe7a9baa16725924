#pragma once

#include <QSystemTrayIcon>

// What a click on the tray icon does. The rule: a left click opens the tray menu, as a
// click on a menu-bar item does, wherever Glimso shows that menu itself (the XEmbed trays
// of X11 desktops). Where the desktop shows it (a StatusNotifierItem host: Plasma, GNOME's
// AppIndicator extension), the right click opens it there and a left click reaches Glimso
// only as "activate": a menu of Glimso's own would open beside the desktop's (on Wayland
// it cannot open at all), so activate does the primary thing, Capture Area, as the
// desktop's own tray items do.
namespace glimso::TrayClick {

enum class Action { nothing, openMenu, captureArea };

// `desktopDrawsMenu`: the desktop shows the tray menu itself (see desktopDrawsMenu()).
Action action(QSystemTrayIcon::ActivationReason reason, bool desktopDrawsMenu);

// Whether Qt hands the tray icon to a StatusNotifierItem host on the session bus, which
// then draws its menu: a watcher is there and says a host is. Asked once, at start-up,
// as Qt decides once.
bool desktopDrawsMenu();

} // namespace glimso::TrayClick
