#!/usr/bin/python3
"""The bare screenshot portal call: `portal_call.py N` asks the portal for N whole-screen
screenshots (interactive=false), one after the other, and prints each one's time in ms
from the call to the Response signal; `portal_call.py -` asks once for each line read from
stdin, so that a benchmark can interleave the calls with other commands from one
long-lived caller (as Glimso's resident is one). Each picture is deleted once answered."""
import os
import sys
import time
from urllib.parse import unquote, urlparse

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
sender = bus.get_unique_name()[1:].replace(".", "_")
loop = GLib.MainLoop()
answer = {}


def on_response(_connection, _sender, _path, _interface, _signal, parameters):
    code, results = parameters.unpack()
    answer["code"] = code
    answer["uri"] = results.get("uri", "")
    loop.quit()


def call(n):
    token = "bench%d_%d" % (os.getpid(), n)
    path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender, token)
    sub = bus.signal_subscribe("org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response",
                               path, None, Gio.DBusSignalFlags.NONE, on_response)
    start = time.monotonic()
    bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "org.freedesktop.portal.Screenshot", "Screenshot",
                  GLib.Variant("(sa{sv})", ("", {"handle_token": GLib.Variant("s", token),
                                                 "interactive": GLib.Variant("b", False)})),
                  None, Gio.DBusCallFlags.NONE, 10000, None)
    loop.run()
    elapsed = (time.monotonic() - start) * 1000
    bus.signal_unsubscribe(sub)
    if answer.get("code") != 0:
        sys.exit("portal_call.py: the portal answered %s" % answer.get("code"))
    picture = unquote(urlparse(answer["uri"]).path)
    if os.path.isfile(picture):
        os.remove(picture)
    print("%.0f" % elapsed, flush=True)


if sys.argv[1] == "-":
    for n, _line in enumerate(sys.stdin):
        call(n)
else:
    for n in range(int(sys.argv[1])):
        call(n)
