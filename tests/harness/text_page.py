#!/usr/bin/python3
# A GTK 3 text view over numbered lines, as `zenity --text-info` shows a file: "line 1 of
# the page", "line 2 of the page", ..., black on white, without a cursor, for the scrolling
# capture checks to read back. Its app id is "glimso-text-page".
#
#   text_page.py LINES [--maximize]
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname("glimso-text-page")
lines = int(sys.argv[1])
window = Gtk.Window(title="Text page")
window.set_default_size(800, 900)
window.connect("destroy", Gtk.main_quit)
css = Gtk.CssProvider()
css.load_from_data(b"textview, textview text { font: 16px 'Liberation Mono'; color: black; background: white; }")
Gtk.StyleContext.add_provider_for_screen(window.get_screen(), css, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
view = Gtk.TextView(editable=False, cursor_visible=False)
view.get_buffer().set_text("\n".join("line %d of the page" % n for n in range(1, lines + 1)))
scrolled = Gtk.ScrolledWindow()
scrolled.add(view)
window.add(scrolled)
if "--maximize" in sys.argv[2:]:
    window.maximize()
window.show_all()
Gtk.main()
