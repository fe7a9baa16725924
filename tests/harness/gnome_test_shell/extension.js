/* exported init */
// What the gnome test scripts ask the shell and mutter's D-Bus APIs do not tell: which
// window has the keyboard focus (keys sent before the overlay has it are lost), which
// windows are shown, which one the pointer is over (looked for afresh on request), where
// the pointer is (so the input tool can wait until its events have landed) and whether
// the seat has a keyboard yet; and it gives a window the focus. Exported on the shell's own connection, beside
// org.gnome.Shell, at /org/glimso/TestShell.
const { Clutter, Gio, Meta } = imports.gi;

const IFACE = `<node>
  <interface name="org.glimso.TestShell">
    <method name="FocusedWindow">
      <arg type="s" direction="out" name="window"/>
    </method>
    <method name="Windows">
      <arg type="as" direction="out" name="windows"/>
    </method>
    <method name="Repick"/>
    <method name="PointerWindow">
      <arg type="s" direction="out" name="window"/>
    </method>
    <method name="Pointer">
      <arg type="i" direction="out" name="x"/>
      <arg type="i" direction="out" name="y"/>
      <arg type="u" direction="out" name="modifiers"/>
    </method>
    <method name="Activate">
      <arg type="s" direction="in" name="app"/>
      <arg type="b" direction="out" name="found"/>
    </method>
    <method name="Keyboards">
      <arg type="u" direction="out" name="count"/>
    </method>
  </interface>
</node>`;

class TestShell {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(IFACE, this);
        this._object.export(Gio.DBus.session, '/org/glimso/TestShell');
    }

    disable() {
        this._object.unexport();
        this._object = null;
    }

    // "APP_ID X Y WIDTH HEIGHT" of the focused window (its frame, in layout
    // coordinates), or "" when none has the focus.
    FocusedWindow() {
        const window = global.display.get_focus_window();
        return window ? this._describe(window) : '';
    }

    _describe(window) {
        const frame = window.get_frame_rect();
        return `${window.get_wm_class() || '-'} ${frame.x} ${frame.y} ${frame.width} ${frame.height}`;
    }

    // The same for every window shown, bottom to top.
    Windows() {
        return global.display.sort_windows_by_stacking(
            global.display.list_all_windows().filter(window => !window.minimized && window.showing_on_its_workspace()))
            .map(window => this._describe(window));
    }

    // Looks afresh for what is under the pointer, as the shell does at the pointer's next
    // event: a window that appeared under a still pointer is told it is there (mutter 43
    // finds it only at some later event).
    Repick() {
        const seat = Clutter.get_default_backend().get_default_seat();
        global.stage.repick_device(seat.get_pointer());
    }

    // The same for the window the pointer is over, as the compositor last found it (it
    // tells that window's client where the pointer is as it finds it there).
    PointerWindow() {
        const seat = Clutter.get_default_backend().get_default_seat();
        let actor = global.stage.get_device_actor(seat.get_pointer(), null);
        while (actor && !(actor instanceof Meta.WindowActor))
            actor = actor.get_parent();
        return actor ? this._describe(actor.get_meta_window()) : '';
    }

    // Gives the focus to the window of an application: mutter may deny a new window the
    // focus when the input tool's keys came after it was started (focus stealing
    // prevention), which a user's click would not.
    Activate(app) {
        const window = global.display.list_all_windows().find(w => w.get_wm_class() === app);
        if (!window)
            return false;
        window.activate(global.get_current_time());
        return true;
    }

    // The pointer's position in layout coordinates, and the modifier and button mask.
    Pointer() {
        return global.get_pointer();
    }

    // How many keyboards the seat has (a remote desktop session's appears with its first
    // key); the Wayland seat offers clients a keyboard only while it has one.
    Keyboards() {
        const seat = Clutter.get_default_backend().get_default_seat();
        return seat.list_devices().filter(device =>
            device.get_device_mode() !== Clutter.InputMode.LOGICAL &&
            device.get_device_type() === Clutter.InputDeviceType.KEYBOARD_DEVICE).length;
    }
}

function init() {
    return new TestShell();
}
