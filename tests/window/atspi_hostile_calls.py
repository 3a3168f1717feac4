#!/usr/bin/python3
"""What a hostile or broken client sends over the accessibility bus: offsets at the ends of
their range, ranges given backwards, a range over a long text, calls far larger than a
text field needs, and calls with too few arguments or arguments of the wrong type on every
method of every interface the window, the application, the entry, a label and a button
declare. Each is answered, clamped to the text or refused with an error, and the game
answers the next call too; a field is never padded, a point far off is in nothing.

Starts its own Xvfb and the game, dismisses the Start box and presses "Nová hra" through
AT-SPI, then calls the entry's text interfaces. Run it inside dbus-run-session.
Usage: atspi_hostile_calls.py GAME
"""
import os
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from desktopsession import Desktop, find, new_round, text_of, wait_for  # noqa: E402

game_path = sys.argv[1]
LEAST, GREATEST = -2**31, 2**31 - 1
# Over the 63 MiB after which Qt's bus library would stop reading for good.
HUGE = 70_000_000
INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
# What the guard in front of Qt's bridge relies on of Qt: where a call it should refuse
# ends the game or reaches the bridge, this is what no longer holds.
QT_INTERNALS = ("the accessibility bus guard is not in front of Qt's bridge: Qt's bridge no "
                "longer keeps its bus connection under the name a11y, or no longer answers as "
                "one object at /org/a11y/atspi/accessible and its sub-paths, as on Qt 6.4 and "
                "6.8 (see src/accessibility/accessibilitybusguard.h)")
LIBDBUS = ("libdbus-1.so.3 is not loaded with QtDBus, or QDBusConnection::internalPointer() "
           "is not its DBusConnection, as on Qt 6.4 and 6.8, so dbus_connection_set_max_"
           "received_size() was not called (see src/accessibility/accessibilitybusguard.h)")
# A well-formed value of each type the declared methods take.
SAMPLES = {"i": 0, "u": 0, "n": 0, "q": 0, "x": 0, "t": 0, "s": "", "b": False, "d": 0.0,
           "v": GLib.Variant("s", ""), "o": "/"}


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


class Calls:
    """Calls on the game's own connection to the accessibility bus, each answered in time."""

    def __init__(self, bus, name, log):
        self.bus, self.name, self.log = bus, name, log

    def error(self, path, interface, member, signature, values, seconds=5):
        """The error the call is answered with, or None for an answer."""
        started = time.monotonic()
        try:
            self.bus.call_sync(self.name, path, interface, member,
                               GLib.Variant(f"({signature})", tuple(values)), None, 0,
                               seconds * 1000, None)
            return None
        except GLib.Error as error:
            remote = Gio.DBusError.get_remote_error(error)
            if remote is None or time.monotonic() - started >= seconds:
                self.alive(f"{interface}.{member}({signature}) on {path}")
                sys.exit(f"FAIL: {interface}.{member}({signature}) on {path} had no answer: "
                         f"{error.message}")
            return remote

    def refused(self, path, interface, member, signature, values, wanted=(INVALID_ARGS,)):
        error = self.error(path, interface, member, signature, values)
        if error not in wanted:
            self.alive(f"{interface}.{member}({signature}) on {path}")
            sys.exit(f"FAIL: {interface}.{member}({signature}) on {path} answered "
                     f"{error or 'as if well formed'}, not {' or '.join(wanted)}: {QT_INTERNALS}")

    def answer(self, path, interface, member, signature, values):
        reply = self.bus.call_sync(self.name, path, interface, member,
                                   GLib.Variant(f"({signature})", tuple(values)), None, 0, 5000,
                                   None)
        return reply.unpack()[0]

    def alive(self, after):
        if desktop.game.poll() is not None:
            self.log.seek(0)
            sys.exit(f"FAIL: the game ended (status {desktop.game.returncode}) after {after}: "
                     f"{QT_INTERNALS}\n{self.log.read().decode(errors='replace')}")


def declared(calls, path):
    """Each method the object declares, with the signature of its arguments; but Peer's,
    which the bus library answers itself, whatever their arguments, before the game sees
    the call."""
    introspection = calls.answer(path, "org.freedesktop.DBus.Introspectable", "Introspect",
                                 "", ())
    for interface in ElementTree.fromstring(introspection).iter("interface"):
        if interface.get("name") == "org.freedesktop.DBus.Peer":
            continue
        for method in interface.iter("method"):
            yield interface.get("name"), method.get("name"), "".join(
                arg.get("type") for arg in method.iter("arg") if arg.get("direction") != "out")


def malformed(signature):
    """Every shorter run of the arguments, and all of them of another type; with none
    declared, one."""
    for count in range(len(signature)):
        yield signature[:count], [SAMPLES[kind] for kind in signature[:count]]
    if not signature:
        yield "i", [0]
    elif signature == "s" * len(signature):
        yield "i" * len(signature), [0] * len(signature)
    else:
        yield "s" * len(signature), ["x"] * len(signature)


log = tempfile.TemporaryFile()
desktop = Desktop()
try:
    window = desktop.start(game_path, env={"QT_LOGGING_RULES": "trefomat.debug=true"},
                           stderr=log)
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
    if text_of(entry) != "12345":
        sys.exit(f"FAIL: after a call of {HUGE} bytes the game reads no more calls: {LIBDBUS}")
    expect(f"a call of {HUGE} bytes to nothing, then the entry's text", text_of(entry), "12345")

    calls = Calls(bus, name, log)
    label = find(window, pyatspi.ROLE_LABEL, "Myslím si číslo od 0 do 99 !")
    button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Konec hry")
    objects = {"the application": "/org/a11y/atspi/accessible/root", "the window": window.path,
               "the entry": entry.path, "a label": label.path, "a button": button.path}
    count = 0
    for what, path in objects.items():
        for interface, method, signature in declared(calls, path):
            for wrong, values in malformed(signature):
                calls.refused(path, interface, method, wrong, values)
                count += 1
    print(f"PASS: {count} calls with too few or wrong-typed arguments on {len(objects)} objects, "
          f"every one refused with {INVALID_ARGS}")
    # The bridge's cache of the objects is QtDBus's own object, which finds no method for
    # arguments other than declared.
    cache = "/org/a11y/atspi/cache"
    for interface, method, signature in declared(calls, cache):
        for wrong, values in malformed(signature):
            calls.refused(cache, interface, method, wrong, values,
                          (INVALID_ARGS, "org.freedesktop.DBus.Error.UnknownMethod"))
            count += 1
    print(f"PASS: and on the cache, {count} in all")

    component, text_interface = "org.a11y.atspi.Component", "org.a11y.atspi.Text"
    properties = "org.freedesktop.DBus.Properties"
    for path, interface, member, signature, values, wanted in [
            (entry.path, component, "GetExtents", "", [], (INVALID_ARGS,)),
            (entry.path, component, "GetExtents", "s", ["x"], (INVALID_ARGS,)),
            (window.path, component, "Contains", "ddu", [1e300, -1e300, 1], (INVALID_ARGS,)),
            (entry.path, properties, "Get", "s", ["org.a11y.atspi.Accessible"], (INVALID_ARGS,)),
            (entry.path, properties, "Get", "ss", [text_interface, "RangeExtents"],
             (INVALID_ARGS,)),
            (entry.path, properties, "GetAll", "", [], (INVALID_ARGS,)),
            (entry.path, properties, "GetAll", "s", ["org.a11y.atspi.Accessible"],
             ("org.freedesktop.DBus.Error.NotSupported",)),
            (button.path, "org.a11y.atspi.Action", "GetName", "", [], (INVALID_ARGS,)),
            (window.path, "org.a11y.atspi.Accessible", "GetChildAtIndex", "", [],
             (INVALID_ARGS,)),
            (label.path, "org.a11y.atspi.EditableText", "SetTextContents", "", [],
             ("org.freedesktop.DBus.Error.UnknownInterface",)),
            (entry.path, text_interface, "GetBoundedRanges", "iiiiuuu", [0, 0, 9999, 9999, 0, 0, 0],
             ("org.freedesktop.DBus.Error.NotSupported",)),
            (entry.path, component, "GetExtents", "u", [3], (INVALID_ARGS,))]:
        calls.refused(path, interface, member, signature, values, wanted)
        print(f"PASS: {member}({signature}) on {path} refused at once")

    for kind in (pyatspi.WINDOW_COORDS, 2):
        for x, y in [(LEAST, GREATEST), (GREATEST, LEAST), (GREATEST, GREATEST), (LEAST, LEAST)]:
            expect(f"window Contains({x}, {y}, {kind})",
                   calls.answer(window.path, component, "Contains", "iiu", [x, y, kind]), False)
            expect(f"window GetAccessibleAtPoint({x}, {y}, {kind})",
                   calls.answer(window.path, component, "GetAccessibleAtPoint", "iiu",
                                [x, y, kind])[1], "/org/a11y/atspi/null")
            expect(f"entry GetOffsetAtPoint({x}, {y}, {kind})",
                   calls.answer(entry.path, text_interface, "GetOffsetAtPoint", "iiu",
                                [x, y, kind]), -1)
    calls.alive("every call")
    expect("the window's name after them", window.name, "Trefomat!")
    log.seek(0)
    guard = [line for line in log.read().decode(errors="replace").splitlines()
             if "accessibility bus guard found" in line]
    if guard:
        sys.exit(f"FAIL: the guard found Qt other than it expects: {guard}")
finally:
    desktop.close()
