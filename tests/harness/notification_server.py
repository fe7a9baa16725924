#!/usr/bin/python3
# A desktop notification server (org.freedesktop.Notifications) on the session bus, for
# the x11 tests, whose session has none. Each Notify is written to LOG as one JSON line
# (its id, texts, actions, the hints' names and the picture's size); a line
# "invoke ID ACTION" or "close ID" written to CONTROL makes it send ActionInvoked or
# NotificationClosed as a server does when the user clicks. It says "ready" on stdout
# once it owns the name.
#
#   notification_server.py LOG CONTROL CAPABILITY,CAPABILITY,...
import json
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

log_path, control_path, capabilities = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE = """
<node><interface name="org.freedesktop.Notifications">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>
"""
state = {"next": 1, "connection": None}


def emit(signal, args):
    state["connection"].emit_signal(None, PATH, NAME, signal, args)


def on_call(connection, sender, path, interface, method, params, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (capabilities,)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("test", "glimso", "1", "1.2")))
    elif method == "CloseNotification":
        emit("NotificationClosed", GLib.Variant("(uu)", (params[0], 3)))
        invocation.return_value(None)
    elif method == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
        nid = state["next"]
        state["next"] += 1
        entry = {"id": nid, "app": app, "icon": icon, "summary": summary, "body": body,
                 "actions": actions, "hints": sorted(hints.keys())}
        if "image-data" in hints:
            w, h, stride, alpha, bits, channels, data = hints["image-data"]
            entry["image"] = {"width": w, "height": h, "stride": stride, "alpha": alpha,
                              "bits": bits, "channels": channels, "bytes": len(data)}
        if "desktop-entry" in hints:
            entry["desktop-entry"] = hints["desktop-entry"]
        with open(log_path, "a") as log:
            log.write(json.dumps(entry) + "\n")
        invocation.return_value(GLib.Variant("(u)", (nid,)))


def poll_control():
    if os.path.exists(control_path):
        with open(control_path) as control:
            lines = control.read().splitlines()
        os.remove(control_path)
        for line in lines:
            words = line.split()
            if len(words) == 3 and words[0] == "invoke":
                emit("ActionInvoked", GLib.Variant("(us)", (int(words[1]), words[2])))
            elif len(words) == 2 and words[0] == "close":
                emit("NotificationClosed", GLib.Variant("(uu)", (int(words[1]), 2)))
    return True


def on_bus(connection, name):
    state["connection"] = connection
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object(PATH, info, on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


def on_lost(connection, name):
    sys.exit("notification_server.py: could not own " + NAME)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
GLib.timeout_add(100, poll_control)
GLib.MainLoop().run()
