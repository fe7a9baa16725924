#!/usr/bin/python3
# The system tray as its host sees it, on the session bus: the icons registered with the
# StatusNotifierWatcher, their properties and their menus (com.canonical.dbusmenu), and a
# click on a menu entry, as the tray sends it.
#
#   status_notifier.py items                 one "SERVICE OBJECT-PATH" a line
#   status_notifier.py props SERVICE PATH    "NAME VALUE" lines: Id, Title, Status, Menu, and
#                                            IconPixmap as the sizes that carry pixels
#   status_notifier.py menu SERVICE PATH     the top-level entries, "ID VISIBLE ENABLED LABEL"
#   status_notifier.py click SERVICE PATH TEXT
#                                            clicks the first visible entry whose label
#                                            starts with TEXT; fails when there is none
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(service, path, interface, method, args=None, reply="(v)"):
    return bus.call_sync(service, path, interface, method, args, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def prop(service, path, interface, name):
    return call(service, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, name)))[0]


def items():
    for entry in prop(WATCHER, "/StatusNotifierWatcher", WATCHER, "RegisteredStatusNotifierItems"):
        # Either "SERVICE/PATH" (Qt's own) or a service name alone, on the usual path.
        service, slash, path = entry.partition("/")
        print(service, "/" + path if slash else "/StatusNotifierItem")


def props(service, path):
    for name in ("Id", "Title", "Status", "Menu"):
        print(name, prop(service, path, ITEM, name))
    sizes = [f"{w}x{h}" for w, h, pixels in prop(service, path, ITEM, "IconPixmap") if len(pixels) == w * h * 4]
    print("IconPixmap", " ".join(sizes) if sizes else "none")


def entries(service, path):
    menu = prop(service, path, ITEM, "Menu")
    _, layout = call(service, menu, MENU, "GetLayout",
                     GLib.Variant("(iias)", (0, 1, ["label", "visible", "enabled"])), "(u(ia{sv}av))")
    for child in layout[2]:
        ident, properties, _ = child
        yield menu, ident, properties.get("visible", True), properties.get("enabled", True), \
            properties.get("label", "")


def menu(service, path):
    for _, ident, visible, enabled, label in entries(service, path):
        print(ident, str(visible).lower(), str(enabled).lower(), label)


def click(service, path, text):
    for menu_path, ident, visible, enabled, label in entries(service, path):
        if visible and enabled and label.startswith(text):
            call(service, menu_path, MENU, "Event",
                 GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), 0)), "()")
            return 0
    print(f"status_notifier.py: no entry \"{text}\"", file=sys.stderr)
    return 1


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "items":
        items()
    elif command == "props":
        props(*args)
    elif command == "menu":
        menu(*args)
    elif command == "click":
        sys.exit(click(*args))
    else:
        sys.exit(f"status_notifier.py: unknown command {command}")
