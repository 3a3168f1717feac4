#!/usr/bin/python3
"""The focus ring, as a low-vision player sees it on the screen: on the entry and on every
button, in the window as drawn at the scale factor asked for, it is at least 2 pixels a
pixel of the layout and reaches 3:1 against what it covers when unfocused, against the
button's face and against the window's green, all round, the right edge of the buttons that
their right-hand neighbour overlaps by a pixel included. Real key events through XTEST
under the test's own Xvfb and window manager; the places are the layout's, in twips.
Run inside dbus-run-session. Usage: focus_ring.py GAME SCALE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import ENTRY, Desktop, contrast, descendants, new_round, wait_for  # noqa: E402

game_path, scale = sys.argv[1], int(sys.argv[2])
GREEN = (0, 192, 0)
# Left, top, width, height in twips, 15 to a pixel; each button but the last is overlapped
# on its right edge by the next.
CONTROLS = {
    ENTRY: (1680, 840, 420, 315),
    "Nová hra": (120, 1320, 1095, 285),
    "Nápověda": (1200, 1320, 1095, 285),
    "About": (2280, 1320, 1095, 285),
    "Konec hry": (3360, 1320, 1095, 285),
    "Zkus": (2100, 840, 615, 315),
}
OVERLAPPED = {"Nová hra", "Nápověda", "About"}
RING = 2 * scale
SEARCHED = 6 * scale


def place(name):
    left, top, width, height = (twips // 15 * scale for twips in CONTROLS[name])
    if name in OVERLAPPED:
        width -= scale
    return left, top, width, height


def sides(left, top, width, height):
    """For each side, every point along it clear of the corners, each with the step inwards."""
    corner = 4 * scale
    yield "left", [((left, y), (1, 0)) for y in range(top + corner, top + height - corner)]
    yield "right", [((left + width - 1, y), (-1, 0)) for y in range(top + corner, top + height - corner)]
    yield "top", [((x, top), (0, 1)) for x in range(left + corner, left + width - corner)]
    yield "bottom", [((x, top + height - 1), (0, -1)) for x in range(left + corner, left + width - corner)]


def ring_at(focused, unfocused, start, step):
    """The longest run of pixels inwards from the edge that changed by 3:1 or more, and its
    innermost pixel."""
    best, run = (0, None), 0
    for i in range(SEARCHED):
        x, y = start[0] + step[0] * i, start[1] + step[1] * i
        if contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3:
            run += 1
            if run > best[0]:
                best = (run, (x, y))
        else:
            run = 0
    return best


def face_of(name, unfocused):
    """The colour most of the control's inside shows."""
    left, top, width, height = place(name)
    margin = 4 * scale
    counts = {}
    for y in range(top + margin, top + height - margin):
        for x in range(left + margin, left + width - margin):
            colour = unfocused.pixel(x, y)
            counts[colour] = counts.get(colour, 0) + 1
    return max(counts, key=counts.get)


def measure(name, focused, unfocused):
    """The ring's narrowest width on each side, and its least contrast against the face and
    against the green."""
    widths, against_face, against_green = {}, [], []
    face = face_of(name, unfocused)
    for side, points in sides(*place(name)):
        narrowest = None
        for start, step in points:
            width, inner = ring_at(focused, unfocused, start, step)
            narrowest = width if narrowest is None else min(narrowest, width)
            if width:
                colour = focused.pixel(*inner)
                against_face.append(contrast(colour, face))
                against_green.append(contrast(colour, GREEN))
        widths[side] = narrowest
    return widths, min(against_face, default=0), min(against_green, default=0)


def has_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


desktop = Desktop(window_manager=True, env={"QT_SCALE_FACTOR": str(scale)})
try:
    window = desktop.start(game_path)
    new_round(window)
    x_window = desktop.x_window("Trefomat!")
    controls = {n.name: n for n in descendants(window) if n.name in CONTROLS}
    wait_for("the focus in the entry", lambda: has_focus(controls[ENTRY]))

    def changed_at(shot, other, name):
        """Whether the band along the control's edges, where its ring is drawn, shows
        otherwise: the entry's blinking cursor changes the window, not a button's edges."""
        left, top, width, height = place(name)
        return any(shot.pixel(x + dx * k, y + dy * k) != other.pixel(x + dx * k, y + dy * k)
                   for _, points in sides(left, top, width, height)
                   for (x, y), (dx, dy) in points for k in range(SEARCHED))

    def settled(changed_from=None, at=None):
        """A screenshot once the control at has been drawn anew, where it showed otherwise,
        and the window stays as it is."""
        def still():
            first = desktop.screenshot(x_window)
            if changed_from is not None and not changed_at(first, changed_from, at):
                return None
            return first if desktop.screenshot(x_window) == first else None
        return wait_for("the window to settle", still)

    # The ring of each control against what the same pixels show while another has it.
    shots = {ENTRY: settled()}
    order = ["Nová hra", "Nápověda", "About", "Konec hry", "Zkus"]
    before = ENTRY
    for name in order:
        desktop.keyboard.tap("Tab")
        wait_for(f"the focus on {name}", lambda: has_focus(controls[name]))
        shots[name] = settled(changed_from=shots[before], at=name)
        before = name
    failures = []
    for name in [ENTRY] + order:
        unfocused = shots[order[0]] if name == ENTRY else shots[ENTRY]
        widths, face, green = measure(name, shots[name], unfocused)
        print(f"{name}: ring {widths} px at scale {scale}; against the face {face:.2f}:1, "
              f"against the green {green:.2f}:1")
        if min(widths.values()) < RING or face < 3 or green < 3:
            failures.append(name)
    if failures:
        sys.exit(f"FAIL: the focus ring falls short on {failures}")
    print(f"PASS: the focus ring is at least {RING} px and 3:1 all round every control")
finally:
    desktop.close()
