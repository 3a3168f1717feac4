#!/usr/bin/python3
"""Where the bus says the window, the entry, the entry's first character, a box and its
button are, at a scale factor or font DPI: in the screen's own pixels, where they are
drawn, so that a magnifier or a screen reader's highlight goes there.

Starts its own Xvfb and the game with the variable set, dismisses the Start box, presses
"Nová hra" through AT-SPI and reads the places from the bus: the window's and the help
box's against their X windows' geometry, the entry's and the character's against the
pixels of the window, the box's OK button inside the box.
Run it inside dbus-run-session. Usage: atspi_places.py GAME VARIABLE=VALUE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from Xlib import X  # noqa: E402
from desktopsession import Desktop, find, new_round, text_of, wait_for  # noqa: E402

game_path = sys.argv[1]
variable, value = sys.argv[2].split("=")
GREEN = (0, 192, 0)
WHITE = (255, 255, 255)
# How far a drawn edge may lie from the reported one: none where the scale is whole, one
# pixel where an edge falls between two.
scale = float(value) if variable == "QT_SCALE_FACTOR" else float(value) / 96
slack = 0 if scale.is_integer() else 1


def extents(node, kind):
    box = kind.getExtents(pyatspi.DESKTOP_COORDS) if hasattr(kind, "getExtents") else kind
    return box.x, box.y, box.width, box.height


class Picture:
    """The X window's pixels, 32 bits each, blue first."""

    def __init__(self, window, width, height):
        self.width, self.height = width, height
        self.data = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def at(self, x, y):
        i = 4 * (y * self.width + x)
        return self.data[i + 2], self.data[i + 1], self.data[i]


def drawn_field(picture, centre_x, centre_y):
    """The field's drawn edges: up, down and to the left from its centre to the first
    green; to the right, where the white inside ends, and a frame as wide as on the left,
    for the button beside it touches it."""
    def walk(x, y, dx, dy, going):
        while 0 <= x + dx < picture.width and 0 <= y + dy < picture.height \
                and going(picture.at(x + dx, y + dy)):
            x, y = x + dx, y + dy
        return x, y

    def not_green(pixel):
        return pixel != GREEN

    def not_white(pixel):
        return pixel != WHITE

    def white(pixel):
        return pixel == WHITE

    left = walk(centre_x, centre_y, -1, 0, not_green)[0]
    top = walk(centre_x, centre_y, 0, -1, not_green)[1]
    bottom = walk(centre_x, centre_y, 0, 1, not_green)[1]
    frame = walk(left, centre_y, 1, 0, not_white)[0] - left + 1
    # A fifth of the way down: inside the frame's shading, above the text.
    inside_right = walk(left + frame, top + (bottom - top) // 5, 1, 0, white)[0]
    return left, top, inside_right + frame - left + 1, bottom - top + 1


def ink(picture, box, inset):
    """The smallest box round the dark pixels inside a box, its frame left out."""
    x0, y0, width, height = box
    dark = [(x, y) for y in range(y0 + inset, y0 + height - inset)
            for x in range(x0 + inset, x0 + width - inset) if sum(picture.at(x, y)) < 3 * 128]
    if not dark:
        return None
    xs, ys = [x for x, _ in dark], [y for _, y in dark]
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def titled(desktop, title):
    """The X window whose EWMH title is the title: a Czech title is no Latin-1 WM_NAME."""
    connection = desktop.x.connection
    name_atom = connection.intern_atom("_NET_WM_NAME")
    utf8 = connection.intern_atom("UTF8_STRING")

    def walk(window):
        try:
            name = window.get_full_property(name_atom, utf8)
            if name is not None and name.value.decode() == title:
                return window
            children = window.query_tree().children
        except Exception:
            return None
        return next((found for found in map(walk, children) if found is not None), None)
    return walk(connection.screen().root)


def near(reported, drawn):
    return all(abs(a - b) <= slack for a, b in zip(reported, drawn))


def fail(what, reported, drawn):
    sys.exit(f"FAIL: at {variable}={value} the bus places {what} at {reported}, "
             f"drawn at {drawn}")


# Room for the window at scale 3.
desktop = Desktop(screen="1280x1024x24", env={variable: value})
try:
    window = desktop.start(game_path)
    guess, entry = new_round(window)
    wait_for("0 in the entry", lambda: text_of(entry) == "0")

    x_window = desktop.x_window("Trefomat!")
    drawn_window = desktop.on_root(x_window)
    reported_window = extents(window, window.queryComponent())
    if reported_window != drawn_window:
        fail("the window", reported_window, drawn_window)
    print(f"PASS: the window at {reported_window}, as on the X server")

    def window_relative(box):
        return (box[0] - drawn_window[0], box[1] - drawn_window[1], box[2], box[3])

    reported_entry = window_relative(extents(entry, entry.queryComponent()))
    centre = (reported_entry[0] + reported_entry[2] // 2, reported_entry[1] + reported_entry[3] // 2)

    def painted():
        picture = Picture(x_window, drawn_window[2], drawn_window[3])
        return picture if picture.at(2, 2) == GREEN and picture.at(*centre) != GREEN else None

    picture = wait_for("the window painted", painted)
    field = drawn_field(picture, *centre)
    if not near(reported_entry, field):
        fail("the entry, in the window,", reported_entry, field)
    print(f"PASS: the entry at {reported_entry} in the window, drawn at {field}")

    character = entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    reported_character = window_relative(tuple(character))
    zero = ink(picture, field, inset=int(3 * scale))
    if zero is None:
        sys.exit(f"FAIL: at {variable}={value} the 0 in the entry is not drawn")
    inside = (reported_character[0] - slack <= zero[0]
              and zero[0] + zero[2] <= reported_character[0] + reported_character[2] + slack
              and reported_character[1] - slack <= zero[1]
              and zero[1] + zero[3] <= reported_character[1] + reported_character[3] + slack)
    # The character's box is its advance by the line's height: a little more than its ink.
    snug = (reported_character[2] <= zero[2] + 4 * scale
            and reported_character[3] <= zero[3] * 2 + 4 * scale)
    if not (inside and snug):
        fail("the first character, in the window,", reported_character, zero)
    print(f"PASS: the first character at {reported_character} in the window, its ink at {zero}")

    # And back: the points of the screen's pixels name the entry and its character.
    centre_on_screen = (drawn_window[0] + zero[0] + zero[2] // 2, drawn_window[1] + zero[1] + zero[3] // 2)
    found = window.queryComponent().getAccessibleAtPoint(*centre_on_screen, pyatspi.DESKTOP_COORDS)
    if found is None or found.name != entry.name:
        sys.exit(f"FAIL: at {variable}={value} the point {centre_on_screen} names "
                 f"{found.name if found else None!r}, not the entry")
    offset = entry.queryText().getOffsetAtPoint(*centre_on_screen, pyatspi.DESKTOP_COORDS)
    if offset != 0:
        sys.exit(f"FAIL: at {variable}={value} the point {centre_on_screen} is at offset {offset}")
    print(f"PASS: the point {centre_on_screen} is the entry's first character")

    # The edges of each control's own extents are in it, and find it, at every scale: the
    # pixels a magnifier or a click would take from them. Where two buttons overlap by a
    # pixel, that pixel may find the other.
    for control in [entry, *(node for node in window if node.getRole() == pyatspi.ROLE_PUSH_BUTTON)]:
        left, top, width, height = extents(control, control.queryComponent())
        for x, y in [(left, top), (left + width - 1, top), (left, top + height - 1),
                     (left + width - 1, top + height - 1)]:
            if not control.queryComponent().contains(x, y, pyatspi.DESKTOP_COORDS):
                sys.exit(f"FAIL: at {variable}={value} {control.name!r} at "
                         f"{(left, top, width, height)} does not contain {(x, y)}")
            found = window.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
            if found is None or not (found.name == control.name or found.queryComponent()
                                     .contains(x, y, pyatspi.DESKTOP_COORDS)):
                sys.exit(f"FAIL: at {variable}={value} the point {(x, y)} of {control.name!r} "
                         f"names {found.name if found else None!r}")
        print(f"PASS: the corners of {control.name!r} at {(left, top, width, height)} are in it")
    # Every device pixel of the first character's extents is that character.
    first = tuple(entry.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS))
    for x in range(first[0], first[0] + first[2]):
        offset = entry.queryText().getOffsetAtPoint(x, first[1] + first[3] // 2,
                                                    pyatspi.DESKTOP_COORDS)
        if offset != 0:
            sys.exit(f"FAIL: at {variable}={value} the first character at {first} is not at "
                     f"{(x, first[1] + first[3] // 2)}, offset {offset} is")
    print(f"PASS: every pixel of the first character at {first} is it")

    # A box, and its button inside it.
    find(window, pyatspi.ROLE_PUSH_BUTTON, "Nápověda").queryAction().doAction(0)
    ok = wait_for("help box", lambda: desktop.box_ok("Nápověda"))
    box = ok.parent
    while box.getRole() == pyatspi.ROLE_PANEL:
        box = box.parent
    box_window = wait_for("the help box's X window", lambda: titled(desktop, "Nápověda"))
    drawn_box = desktop.on_root(box_window)
    reported_box = extents(box, box.queryComponent())
    if reported_box != drawn_box:
        fail("the help box", reported_box, drawn_box)
    reported_ok = extents(ok, ok.queryComponent())
    inside = (drawn_box[0] <= reported_ok[0] and reported_ok[0] + reported_ok[2] <= drawn_box[0] + drawn_box[2]
              and drawn_box[1] <= reported_ok[1] and reported_ok[1] + reported_ok[3] <= drawn_box[1] + drawn_box[3])
    if not inside:
        fail("the help box's OK button", reported_ok, drawn_box)
    print(f"PASS: the help box at {reported_box}, as on the X server, its OK at {reported_ok}")
finally:
    desktop.close()
