#!/usr/bin/python3
"""What a hostile or broken client sends over the accessibility bus: offsets at the ends of
their range, ranges given backwards, a range over a long text, and calls far larger than
a text field needs. Each is answered, clamped to the text, and the game answers the next
call too; a field is never padded.

Starts its own Xvfb and the game, dismisses the Start box and presses "Nová hra" through
AT-SPI, then calls the entry's text interfaces. Run it inside dbus-run-session.
Usage: atspi_hostile_calls.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from desktopsession import Desktop, new_round, text_of, wait_for  # noqa: E402

game_path = sys.argv[1]
LEAST, GREATEST = -2**31, 2**31 - 1
# Over the 63 MiB after which Qt's bus library would stop reading for good.
HUGE = 70_000_000


def expect(what, got, wanted):
    if got != wanted:
        sys.exit(f"FAIL: {what} gave {got!r:.80}, not {wanted!r:.80}")
    print(f"PASS: {what} gave {got!r:.80}")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def game_connection(desktop):
    """The game's own name on the accessibility bus, and a connection to that bus."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, 5000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(method, name):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", method,
                             GLib.Variant("(s)", (name,)) if name else None, None, 0, 5000,
                             None).unpack()[0]
    for name in call("ListNames", None):
        if name.startswith(":") and call("GetConnectionUnixProcessID", name) == desktop.game.pid:
            return bus, name
    sys.exit("FAIL: the game has no name on the accessibility bus")


desktop = Desktop()
try:
    window = desktop.start(game_path)
    guess, entry = new_round(window)
    text = entry.queryText()
    editable = entry.queryEditableText()
    field = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    field = (field.x, field.y, field.width, field.height)

    def reset(contents="12345"):
        editable.setTextContents(contents)
        wait_for(f"{contents[:10]} in the entry", lambda: text.characterCount == len(contents))

    reset()
    expect("getText(least, greatest)", text.getText(LEAST, GREATEST), "12345")
    expect("getText(greatest, least)", text.getText(GREATEST, LEAST), "")
    text.setSelection(0, LEAST, GREATEST)
    expect("setSelection(0, least, greatest)", tuple(text.getSelection(0)), (0, 5))
    text.removeSelection(0)
    text.addSelection(GREATEST, LEAST)
    expect("addSelection(greatest, least)", tuple(text.getSelection(0)), (0, 5))
    expect("getCharacterExtents(least)", tuple(text.getCharacterExtents(LEAST, 0)), (0, 0, 0, 0))
    expect("getOffsetAtPoint(least, least)", text.getOffsetAtPoint(LEAST, LEAST, 0), -1)
    range_box = tuple(text.getRangeExtents(LEAST, GREATEST, 0))
    expect("getRangeExtents(least, greatest) on the field", overlaps(range_box, field), True)
    editable.deleteText(LEAST, GREATEST)
    expect("deleteText(least, greatest)", text_of(entry), "")
    reset()
    editable.cutText(LEAST, GREATEST)
    expect("cutText(least, greatest)", text_of(entry), "")

    reset()
    editable.insertText(GREATEST, "7", 1)
    expect("insertText(greatest, 7)", text_of(entry), "123457")
    editable.insertText(100_000_000, "7", 1)
    expect("insertText(100000000, 7)", text_of(entry), "1234577")

    reset("7" * 100_000)
    range_box = tuple(text.getRangeExtents(0, 100_000, 0))
    expect("getRangeExtents over 100000 characters, on the field", overlaps(range_box, field), True)

    reset()
    editable.setTextContents("7" * HUGE)
    expect(f"setTextContents of {HUGE} characters: refused", text_of(entry), "12345")
    expect("the window's name after it", window.name, "Trefomat!")

    bus, name = game_connection(desktop)
    try:
        bus.call_sync(name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Unknown", "Call",
                      GLib.Variant("(s)", ("7" * HUGE,)), None, 0, 30000, None)
    except GLib.Error:
        pass
    expect(f"a call of {HUGE} bytes to nothing, then the entry's text", text_of(entry), "12345")
finally:
    desktop.close()
