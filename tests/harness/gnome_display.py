#!/usr/bin/python3
"""Reads and changes GNOME's monitor layout through mutter's DisplayConfig D-Bus API.

  gnome_display.py state            a line per monitor: CONNECTOR X Y WIDTH HEIGHT SCALE,
                                    in the layout's units (X Y as mutter lays them out,
                                    WIDTH HEIGHT in physical pixels), then "layout MODE"
                                    (physical or logical)
  gnome_display.py scale S [S...]   gives the monitors (in connector order) these scales,
                                    side by side from the left, the first one primary;
                                    prints nothing and exits 1 when mutter refuses
"""
import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.Mutter.DisplayConfig"
PATH = "/org/gnome/Mutter/DisplayConfig"


def bus_call(method, args=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(NAME, PATH, NAME, method, args, None, Gio.DBusCallFlags.NONE, 10000, None).unpack()


def current():
    serial, monitors, logical, props = bus_call("GetCurrentState")
    modes = {}
    for (connector, _vendor, _product, _serial), mode_list, _props in monitors:
        for mode_id, width, height, _rate, _pref, scales, mode_props in mode_list:
            if mode_props.get("is-current"):
                modes[connector] = (mode_id, width, height, scales)
    layout = "physical" if props.get("layout-mode", 1) == 2 else "logical"
    return serial, modes, logical, layout


def state():
    _serial, modes, logical, layout = current()
    rows = []
    for x, y, scale, _transform, _primary, monitors, _props in logical:
        for connector, *_ in monitors:
            _mode, width, height, _scales = modes[connector]
            rows.append((connector, x, y, width, height, scale))
    for row in sorted(rows):
        print("%s %d %d %d %d %g" % row)
    print("layout", layout)


def set_scales(scales):
    serial, modes, _logical, layout = current()
    connectors = sorted(modes)
    if len(scales) != len(connectors):
        sys.exit("gnome_display.py: %d monitors, %d scales" % (len(connectors), len(scales)))
    config = []
    x = 0
    for index, (connector, scale) in enumerate(zip(connectors, scales)):
        mode_id, width, height, _supported = modes[connector]
        config.append((x, 0, scale, 0, index == 0, [(connector, mode_id, {})]))
        x += width if layout == "physical" else int(round(width / scale))
    try:
        bus_call("ApplyMonitorsConfig",
                 GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, config, {})))
    except GLib.Error as error:
        print(error.message, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    if sys.argv[1:2] == ["state"]:
        state()
    elif sys.argv[1:2] == ["scale"] and len(sys.argv) > 2:
        set_scales([float(s) for s in sys.argv[2:]])
    else:
        sys.exit(__doc__)
