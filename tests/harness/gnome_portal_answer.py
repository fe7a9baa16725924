#!/usr/bin/python3
# Answers GNOME 43's remote desktop dialog (xdg-desktop-portal-gnome's "Remote desktop":
# the monitor, "Allow remote interaction", Cancel and Share) from the keyboard, which the
# headless shell lacks: the keys go in through mutter's own remote desktop interface.
#
#   gnome_portal_answer.py share|cancel
#
# share switches remote interaction on and shares; cancel declines. The dialog must have
# the keyboard focus, as it does when it has just appeared.
import sys
import time

from gi.repository import Gio, GLib

TAB, SPACE = 0xFF09, 0x20
# Its focus order: the monitor's list, the monitor, the switch, Cancel, Share.
KEYS = {"share": [TAB, TAB, TAB, SPACE, TAB, TAB, SPACE], "cancel": [TAB, TAB, TAB, TAB, SPACE]}

bus = Gio.bus_get_sync(Gio.BusType.SESSION)
NAME = "org.gnome.Mutter.RemoteDesktop"
session = bus.call_sync(NAME, "/org/gnome/Mutter/RemoteDesktop", NAME, "CreateSession", None,
                        GLib.VariantType("(o)"), 0, -1, None).unpack()[0]
bus.call_sync(NAME, session, NAME + ".Session", "Start", None, None, 0, -1, None)
for key in KEYS[sys.argv[1]]:
    for down in (True, False):
        bus.call_sync(NAME, session, NAME + ".Session", "NotifyKeyboardKeysym", GLib.Variant("(ub)", (key, down)),
                      None, 0, -1, None)
    time.sleep(0.3)
bus.call_sync(NAME, session, NAME + ".Session", "Stop", None, None, 0, -1, None)
