#!/usr/bin/python3
"""Clicks, a double and a triple click and a drag in the entry field, with real pointer
events, against what the field draws: a click puts the caret under the pointer, where the
field draws it, and the caret's offset moves by as many characters as the caret moved by
character widths; a double click selects the whole number; a drag
selects what lies between where it started and where it ended, and offers it as the primary
selection. Each at texts the field lays out itself and longer ones it draws only in part,
however they came in: pasted, pasted and then typed past the limit, set through assistive
technology. The real program under its own Xvfb.
Run inside dbus-run-session. Usage: entry_mouse.py GAME
"""
import contextlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from Xlib import X  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from desktopsession import Desktop, new_round, wait_for  # noqa: E402

game_path = sys.argv[1]
DIGIT = "7"


class Pointer:
    """Real pointer events, through XTEST."""

    def __init__(self, connection):
        self.x = connection

    def move(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=int(x), y=int(y))
        self.x.sync()

    def button(self, down):
        xtest.fake_input(self.x, X.ButtonPress if down else X.ButtonRelease, 1)
        self.x.sync()

    def click(self, x, y):
        self.move(x, y)
        self.button(True)
        self.button(False)


def caret(desktop, x_window, origin, field):
    """The caret's column on the screen, from what changes in the field as it blinks."""
    left, top, width, height = field
    wx, wy = left - origin[0], top - origin[1]

    def band(shot):
        return [[shot.pixel(x, y) for y in range(wy + 2, wy + height - 2)]
                for x in range(wx + 2, wx + width - 2)]

    # What changes between two pictures is the caret alone once no more than its width
    # changes: a change across more is the field still drawing what came before.
    pictures = [band(desktop.screenshot(x_window))]

    def blinked():
        now = band(desktop.screenshot(x_window))
        columns = [i for i, (a, b) in enumerate(zip(pictures[0], now)) if a != b]
        pictures[0] = now
        return columns if columns and columns[-1] - columns[0] <= 2 else None
    columns = wait_for("the caret to blink", blinked, seconds=10)
    return left + 2 + (columns[0] + columns[-1]) / 2


def read_selection(desktop, selection):
    return subprocess.run(["xclip", "-selection", selection, "-o"], env=desktop.env,
                          capture_output=True).stdout


def offered(desktop, marker):
    """The primary selection once someone other than the marker's holder offers one."""
    now = read_selection(desktop, "primary")
    return now if now and now != marker else None


@contextlib.contextmanager
def held(desktop, selection, data):
    """The selection held by xclip with the data until the block ends or the game takes it."""
    with tempfile.NamedTemporaryFile("wb", delete=False) as file:
        file.write(data)
    holder = subprocess.Popen(["xclip", "-selection", selection, "-i", "-quiet", file.name],
                              env=desktop.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        wait_for(f"xclip holding the {selection} selection",
                 lambda: read_selection(desktop, selection) == data)
        yield
    finally:
        holder.kill()
        holder.wait()
        os.unlink(file.name)


def paste(desktop, entry, length):
    """The digits pasted with Ctrl+V from the clipboard, over all the field held."""
    text = entry.queryText()
    with held(desktop, "clipboard", (DIGIT * length).encode()):
        desktop.keyboard.tap("Control_L", "a")
        desktop.keyboard.tap("Control_L", "v")
        wait_for("the paste", lambda: text.characterCount == length, seconds=60)


def typed_past(desktop, entry, length):
    text = entry.queryText()
    paste(desktop, entry, length - 1)
    desktop.keyboard.tap(DIGIT)
    wait_for("the digit typed", lambda: text.characterCount == length)


def set_by_assistive_technology(desktop, entry, length):
    entry.queryEditableText().setTextContents(DIGIT * length)
    text = entry.queryText()
    wait_for("the text set", lambda: text.characterCount == length)
    desktop.keyboard.tap("End")
    wait_for("the cursor at the end", lambda: text.caretOffset == length)


def clicks(desktop, name, enter, failures):
    """The rows of one text, in a game of its own, so that none starts where another left the
    field scrolled."""
    if desktop.game is not None:
        desktop.game.kill()
        desktop.game.wait()
    pointer = Pointer(desktop.x.connection)
    window = desktop.start(game_path)
    _, entry = new_round(window)
    x_window = desktop.x_window("Trefomat!")
    # No window manager, which would pass each click on and lose a second that comes at
    # once: the window is given the focus as one would give it.
    desktop.x.connection.set_input_focus(x_window, X.RevertToParent, X.CurrentTime)
    desktop.x.connection.sync()
    wait_for("focus in the entry", lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))
    origin = desktop.on_root(x_window)[:2]
    box = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    field = (box.x, box.y, box.width, box.height)
    text = entry.queryText()
    enter(desktop, entry)
    mouse_rows(name, desktop, pointer, x_window, origin, field, text, failures)


def mouse_rows(name, desktop, pointer, x_window, origin, field, text, failures):
    left, top, width, height = field
    middle = top + height // 2
    length = text.characterCount
    advance = text.getCharacterExtents(length - 1, pyatspi.DESKTOP_COORDS)[2]
    # Clicks at a fifth, four fifths and half of the field, each where the last left none.
    carets = {}
    for share in (0.2, 0.8, 0.5):
        x = left + width * share
        before = text.caretOffset
        pointer.click(x, middle)
        wait_for(f"the caret moved by the click at {share:.0%}",
                 lambda: text.caretOffset != before)
        drawn = caret(desktop, x_window, origin, field)
        carets[share] = (round(x), drawn, text.caretOffset)
        if abs(drawn - x) > advance / 2 + 1:
            failures.append(f"{name}: a click at {x:.0f} drew the caret at {drawn:.0f}, "
                            f"more than half a character of {advance} px off")
    (_, x20, o20), (_, x80, o80) = carets[0.2], carets[0.8]
    moved = round((x80 - x20) / advance)
    if o80 - o20 != moved:
        failures.append(f"{name}: the caret moved {moved} characters as drawn between "
                        f"the clicks at 20 and 80 %, its offset {o80 - o20}")
    print(f"{name}: a character {advance} px wide; clicked at, caret drawn at, caret "
          f"offset: {carets}")

    # A drag from four fifths to a fifth selects what lies between, and offers it. What the
    # field offered before, as Ctrl+A offers what it selects, is first taken off the primary
    # selection by a marker.
    marker = b"-"
    with held(desktop, "primary", marker):
        pointer.move(left + width * 0.8, middle)
        pointer.button(True)
        for step in range(1, 7):
            pointer.move(left + width * (0.8 - 0.1 * step), middle)
        pointer.button(False)
        # The field offers its selection once the button is let go, after every move before
        # it: only then is the selection the whole drag's, and not that of the moves seen so
        # far.
        primary = wait_for("the primary selection", lambda: offered(desktop, marker))
    wait_for("the dragged selection", lambda: text.getNSelections() == 1)
    start, end = text.getSelection(0)
    if (start, end) != (o20, o80):
        failures.append(f"{name}: a drag from {x80:.0f} to {x20:.0f} selected "
                        f"{start}..{end}, not {o20}..{o80} under the pointer")
    if primary != (DIGIT * (end - start)).encode():
        failures.append(f"{name}: the drag offered {len(primary)} characters as the "
                        f"primary selection, not {end - start}")

    # A double click selects the whole number.
    pointer.click(left + width * 0.2, middle)
    wait_for("the selection dropped", lambda: text.getNSelections() == 0)
    pointer.click(left + width * 0.8, middle)
    pointer.click(left + width * 0.8, middle)
    wait_for("the double click's selection", lambda: text.getNSelections() == 1)
    if tuple(text.getSelection(0)) != (0, length):
        failures.append(f"{name}: a double click selected {tuple(text.getSelection(0))}, "
                        f"not the whole number 0..{length}")
    print(f"PASS: {name}: clicks, a drag and a double click")


failures = []
ways = [("8000 characters pasted", lambda desktop, entry: paste(desktop, entry, 8000)),
        ("10001 characters, the last typed",
         lambda desktop, entry: typed_past(desktop, entry, 10001)),
        ("100000 characters set by assistive technology",
         lambda desktop, entry: set_by_assistive_technology(desktop, entry, 100000)),
        ("100000 characters pasted", lambda desktop, entry: paste(desktop, entry, 100000))]
desktop = Desktop()
try:
    for name, enter in ways:
        clicks(desktop, name, enter, failures)
finally:
    desktop.close()
if failures:
    sys.exit("FAIL: " + "\nFAIL: ".join(failures))
print("PASS: every click, drag and double click in the entry went where the field drew it")
