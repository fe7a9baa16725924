#!/usr/bin/python3
# A GTK 3 window that takes file drops (text/uri-list) the way GTK applications do, for
# the x11 tests: every drop prints one line to stdout, the received URIs separated by
# spaces, or "no data" when the drag source did not deliver any.
#
#   drop_target.py TITLE X Y WIDTH HEIGHT
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

title, x, y, width, height = sys.argv[1], *map(int, sys.argv[2:6])

window = Gtk.Window(title=title)
window.set_default_size(width, height)
window.move(x, y)
window.connect("destroy", Gtk.main_quit)
area = Gtk.Label(label="drop here")
window.add(area)

# ALL: GTK highlights, asks for the data on the drop and answers the source itself.
area.drag_dest_set(Gtk.DestDefaults.ALL, [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
                   Gdk.DragAction.COPY)


def received(_widget, _context, _x, _y, data, _info, _time):
    uris = [uri for uri in data.get_uris() if uri] if data.get_length() >= 0 else []
    print(" ".join(uris) if uris else "no data", flush=True)


area.connect("drag-data-received", received)
window.show_all()
Gtk.main()
