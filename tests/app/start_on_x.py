#!/usr/bin/python3
"""How the real program starts on X, as a desktop launches it from its entry: it ends the
launch feedback when its first window, the Start box, is mapped; every window, the Start
box too, carries the game's icon; its windows have the class the desktop entry names; and
each names the desktop entry as KDE (_KDE_NET_WM_DESKTOP_FILE) and GNOME
(_GTK_APPLICATION_ID) read it, to match it with its launcher.
Run inside dbus-run-session. Usage: start_on_x.py GAME DESKTOP_ENTRY
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from Xlib import X  # noqa: E402
from desktopsession import Desktop, wait_for  # noqa: E402

game_path, entry_path = sys.argv[1], sys.argv[2]
STARTUP_ID = "trefomat-test_TIME0"


def entry_value(key):
    with open(entry_path, encoding="utf-8") as entry:
        for line in entry:
            if line.startswith(key + "="):
                return line.strip().split("=", 1)[1]
    return None


def icons(x, window):
    """The images of _NET_WM_ICON, by size."""
    prop = window.get_full_property(x.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    values, images = list(prop.value), {}
    while values:
        width, height = values[0], values[1]
        images[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return images


# The entry's name, without its folder and ".desktop".
ENTRY_ID = os.path.basename(entry_path)[:-len(".desktop")]


def entry_named(x, name, window):
    """Fails unless the window names the desktop entry as KDE and GNOME read it."""
    utf8 = x.intern_atom("UTF8_STRING")
    for atom in ("_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"):
        value = window.get_full_property(x.intern_atom(atom), utf8)
        named = value.value.decode() if value is not None else None
        if named != ENTRY_ID:
            sys.exit(f"FAIL: {name}'s {atom} is {named!r}, not {ENTRY_ID!r}")


desktop = Desktop()
try:
    x = desktop.x.connection
    root = x.screen().root
    # Launch feedback goes to the root window as property-change events would.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
    x.sync()
    feedback = [x.intern_atom("_NET_STARTUP_INFO_BEGIN"), x.intern_atom("_NET_STARTUP_INFO")]
    desktop.launch(game_path, env={"DESKTOP_STARTUP_ID": STARTUP_ID})

    messages, mapped, chunk = [], [], b""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and not (messages and mapped):
        while x.pending_events():
            event = x.next_event()
            if event.type == X.ClientMessage and event.client_type in feedback:
                chunk += bytes(event.data[1])
                if b"\0" in chunk:
                    messages.append((len(mapped), chunk.split(b"\0")[0].decode()))
                    chunk = b""
            elif event.type == X.MapNotify:
                try:
                    mapped.append(event.window.get_wm_name())
                except Exception:
                    pass
        time.sleep(0.01)
    removed = [seen for seen, message in messages if message == f"remove: ID={STARTUP_ID}"]
    if mapped[:1] != ["Start"] or not removed or removed[0] < 1:
        sys.exit(f"FAIL: launch feedback {messages} against windows mapped {mapped}")
    print("PASS: the launch feedback ended once the Start box was mapped")

    start_box = wait_for("Start box on X", lambda: desktop.x_window("Start"))
    start_icons = icons(x, start_box)
    entry_named(x, "the Start box", start_box)
    wait_for("Start box", lambda: desktop.box_ok("Start"))
    desktop.dismiss("Start")
    window = wait_for("game's window on X", lambda: desktop.x_window("Trefomat!"))
    window_icons = wait_for("game's window icon", lambda: icons(x, window))
    if sorted(window_icons) != [(16, 16), (32, 32), (48, 48)] or start_icons != window_icons:
        sys.exit(f"FAIL: the Start box's icon {sorted(start_icons)} is not the window's "
                 f"{sorted(window_icons)}")
    print("PASS: the Start box carries the game's icon, as the window does: 16, 32 and 48 pixels")

    entry_named(x, "the window", window)
    print(f"PASS: the Start box and the window name the desktop entry {ENTRY_ID} to KDE and GNOME")

    instance, klass = window.get_wm_class()
    wanted = entry_value("StartupWMClass")
    if wanted not in (instance, klass):
        sys.exit(f"FAIL: WM_CLASS {instance}, {klass} does not match StartupWMClass={wanted}")
    print(f"PASS: WM_CLASS {instance}, {klass} matches StartupWMClass={wanted}")
finally:
    desktop.close()
