#!/usr/bin/python3
"""Pointer and keyboard for tests on a headless GNOME Shell, which has no input devices of
its own: a session of mutter's RemoteDesktop D-Bus API, with a linked screen cast of each
monitor for absolute pointer positions. Mutter ends the session when its caller leaves
the bus, so this runs for as long as the test sends commands: one a line on stdin, until
EOF.

  gnome_remote_input.py

Commands (positions in layout coordinates, as mutter lays the monitors out):
  move X Y          absolute position
  press [BUTTON]    BUTTON is left (default), right or middle
  release [BUTTON]
  click [BUTTON]
  wheel N           N wheel notches, positive scrolls down
  key NAME...       presses the keys (XKB keysym names: Escape, Return, Control_L, p) in
                    order, then releases them backwards
  type TEXT         types TEXT, a key per character
It prints "ready" once the session has started and the seat has its keyboard, then "ok"
(or "error: ...") after each command. A pointer command is answered once the shell reports
the pointer there (through the test shell extension, when the shell has it); keys go the
same way as the pointer's events, so they come after them.
"""
import ctypes
import sys
import time

from gi.repository import Gio, GLib

MUTTER = "org.gnome.Mutter"
REMOTE_DESKTOP = MUTTER + ".RemoteDesktop"
SCREEN_CAST = MUTTER + ".ScreenCast"
DISPLAY_CONFIG = MUTTER + ".DisplayConfig"
SHELL = "org.gnome.Shell"
TEST_SHELL = "org.glimso.TestShell"

BUTTONS = {"left": 0x110, "right": 0x111, "middle": 0x112}  # Linux input event codes
# The shell's button mask bits (Clutter's BUTTON1_MASK...) for left, middle and right.
BUTTON_MASKS = {0x110: 1 << 8, 0x112: 1 << 9, 0x111: 1 << 10}
AXIS_VERTICAL = 0
LANDED_SECONDS = 10

xkb = ctypes.CDLL("libxkbcommon.so.0")
xkb.xkb_keysym_from_name.argtypes = [ctypes.c_char_p, ctypes.c_int]
xkb.xkb_keysym_from_name.restype = ctypes.c_uint32
xkb.xkb_utf32_to_keysym.argtypes = [ctypes.c_uint32]
xkb.xkb_utf32_to_keysym.restype = ctypes.c_uint32

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None):
    result = bus.call_sync(name, path, interface, method, args,
                           GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, None)
    return result.unpack() if result else ()


class Remote:
    def __init__(self):
        (self.session,) = call(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop", REMOTE_DESKTOP,
                               "CreateSession", reply="(o)")
        session_id = call(REMOTE_DESKTOP, self.session, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", (REMOTE_DESKTOP + ".Session", "SessionId")))[0]
        (cast,) = call(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", SCREEN_CAST, "CreateSession",
                       GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                       reply="(o)")
        # A stream per monitor: absolute positions are given within one of them.
        self.streams = {}
        for connector in self.monitors():
            (self.streams[connector],) = call(SCREEN_CAST, cast, SCREEN_CAST + ".Session", "RecordMonitor",
                                              GLib.Variant("(sa{sv})", (connector, {})), reply="(o)")
        self.session_call("Start")
        try:
            self.pointer()
            self.watch = True
        except GLib.Error:
            self.watch = False
        # Mutter adds the session's keyboard to the seat at its first key, and until then
        # the seat has none for clients (wl-copy: "This seat has no keyboard").
        self.keys([xkb.xkb_keysym_from_name(b"Shift_L", 0)])
        if self.watch:
            deadline = time.monotonic() + LANDED_SECONDS
            while call(SHELL, "/org/glimso/TestShell", TEST_SHELL, "Keyboards")[0] == 0:
                if time.monotonic() > deadline:
                    raise RuntimeError("the seat got no keyboard")
                time.sleep(0.01)

    def session_call(self, method, signature=None, *args):
        call(REMOTE_DESKTOP, self.session, REMOTE_DESKTOP + ".Session", method,
             GLib.Variant(signature, args) if signature else None)

    @staticmethod
    def monitors():
        """connector: (x, y, width, height in layout units, scale, whether pixels are laid out)."""
        _serial, monitors, logical, props = call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig",
                                                 DISPLAY_CONFIG, "GetCurrentState")
        physical = props.get("layout-mode", 1) == 2
        sizes = {}
        for (connector, *_), modes, _props in monitors:
            for _id, width, height, _rate, _preferred, _scales, mode_props in modes:
                if mode_props.get("is-current"):
                    sizes[connector] = (width, height)
        found = {}
        for x, y, scale, _transform, _primary, members, _props in logical:
            for connector, *_ in members:
                width, height = sizes[connector]
                if not physical:
                    width, height = round(width / scale), round(height / scale)
                found[connector] = (x, y, width, height, scale, physical)
        return found

    def pointer(self):
        return call(SHELL, "/org/glimso/TestShell", TEST_SHELL, "Pointer")

    def wait_for(self, landed, what):
        if not self.watch:
            return None
        deadline = time.monotonic() + LANDED_SECONDS
        while time.monotonic() < deadline:
            if landed(*self.pointer()):
                return None
            time.sleep(0.01)
        return "the shell did not see " + what

    def move(self, x, y):
        for connector, (mx, my, width, height, scale, physical) in self.monitors().items():
            if mx <= x < mx + width and my <= y < my + height and connector in self.streams:
                # A monitor's stream counts its pixels; mutter divides by the scale where the
                # layout is in logical units.
                factor = 1 if physical else scale
                self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.streams[connector],
                                  (x - mx) * factor, (y - my) * factor)
                return self.wait_for(lambda px, py, _mods: (px, py) == (x, y), "the pointer at %d,%d" % (x, y))
        return "%d,%d is on no monitor" % (x, y)

    def button(self, code, pressed):
        self.session_call("NotifyPointerButton", "(ib)", code, pressed)
        mask = BUTTON_MASKS[code]
        return self.wait_for(lambda _x, _y, mods: bool(mods & mask) == pressed,
                             "the button %s" % ("pressed" if pressed else "released"))

    def keys(self, keysyms):
        for keysym in keysyms:
            self.session_call("NotifyKeyboardKeysym", "(ub)", keysym, True)
        for keysym in reversed(keysyms):
            self.session_call("NotifyKeyboardKeysym", "(ub)", keysym, False)

    def apply(self, line):
        """None when done, else what was wrong with the line."""
        words = line.split()
        if not words:
            return "empty command"
        command, args = words[0], words[1:]
        if command == "move":
            try:
                x, y = (int(word) for word in args)
            except ValueError:
                return "move takes X Y"
            return self.move(x, y)
        if command in ("press", "release", "click"):
            code = BUTTONS.get(args[0] if args else "left")
            if not code or len(args) > 1:
                return "the button is left, right or middle"
            if command != "release":
                error = self.button(code, True)
                if error:
                    return error
            return self.button(code, False) if command != "press" else None
        if command == "wheel":
            try:
                notches = int(args[0]) if len(args) == 1 else 0
            except ValueError:
                notches = 0
            if notches == 0 or abs(notches) > 100:
                return "wheel takes a number of notches (-100 to 100, not 0)"
            self.session_call("NotifyPointerAxisDiscrete", "(ui)", AXIS_VERTICAL, notches)
            return None
        if command == "key":
            keysyms = [xkb.xkb_keysym_from_name(name.encode(), 0) for name in args]
            if not keysyms or 0 in keysyms:
                return "key takes XKB key names (Escape, Return, Control_L, a)"
            self.keys(keysyms)
            return None
        if command == "type":
            text = line.split(None, 1)[1].rstrip("\n") if len(words) > 1 else ""
            if not text:
                return "type takes a text"
            for character in text:
                keysym = xkb.xkb_utf32_to_keysym(ord(character))
                if not keysym:
                    return "no key types %r" % character
                self.keys([keysym])
            return None
        return "unknown command (move, press, release, click, wheel, key, type)"


def main():
    try:
        remote = Remote()
    except (GLib.Error, RuntimeError) as error:
        sys.exit("gnome_remote_input.py: mutter gave no remote desktop session: %s" % getattr(error, "message", error))
    print("ready", flush=True)
    for line in sys.stdin:
        try:
            error = remote.apply(line)
        except GLib.Error as failure:
            error = failure.message
        if error:
            print("gnome_remote_input.py: " + error, file=sys.stderr, flush=True)
            print("error: " + error, flush=True)
        else:
            print("ok", flush=True)


if __name__ == "__main__":
    main()
