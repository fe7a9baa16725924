#!/usr/bin/python3
# A GTK 3 window whose picture never changes (no title bar, no focus or hover state): white
# with a few black bars and a word, drawn with fixed colours, for the kde tests to capture
# and compare, with LINES of text in the middle for text recognition. Its app id (KWin's
# resource class) is "glimso-still".
#
#   still_window.py WIDTH HEIGHT [LINE...]
import sys

import gi

gi.require_version("Gtk", "3.0")
# Without cairo's bindings for GObject (python3-gi-cairo) the window would stay blank and
# every picture of it would match every other: refuse to start instead.
gi.require_foreign("cairo")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("glimso-still")
width, height = map(int, sys.argv[1:3])
lines = sys.argv[3:]
window = Gtk.Window(title="Still")
window.set_decorated(False)
window.set_default_size(width, height)
window.connect("destroy", Gtk.main_quit)


def draw(_widget, cr):
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.set_source_rgb(0, 0, 0)
    for i in range(6):
        cr.rectangle(20 + i * 60, 20 + i * 30, 40, 12 + i * 8)
    cr.fill()
    cr.set_source_rgb(0.8, 0.1, 0.1)
    cr.rectangle(width - 120, height - 90, 100, 70)
    cr.fill()
    cr.set_source_rgb(0, 0, 0)
    cr.select_font_face("Liberation Sans")
    cr.set_font_size(28)
    cr.move_to(30, height - 40)
    cr.show_text("Still window")
    cr.set_font_size(32)
    for i, line in enumerate(lines):
        cr.move_to(30, height // 2 + i * 48)
        cr.show_text(line)


area = Gtk.DrawingArea()
area.connect("draw", draw)
window.add(area)
window.show_all()
Gtk.main()
