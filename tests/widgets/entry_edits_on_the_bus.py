#!/usr/bin/python3
"""What a screen reader is told as a guess is typed and erased, on the real accessibility
bus: a typed digit is an insertion of that digit where it went in, Backspace and Delete a
removal of the one character where it came out, and never a whole new text, from which
Orca 43 reads the whole old text out for Backspace instead of the character erased.
Real key events through XTEST under the test's own Xvfb.
Run it inside dbus-run-session. Usage: entry_edits_on_the_bus.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from desktopsession import ENTRY, Desktop, new_round, text_of, wait_for  # noqa: E402

# Each edit: the keys, or keys pressed together, that bring the cursor where it is made and the cursor's offset then,
# the key, the text after it and the changes told; a start of "42" with the cursor at its end.
EDITS = [
    ("a digit typed at the end", ["End"], 2, "7", "427", [("insert", 2, "7")]),
    ("Backspace at the end", ["End"], 3, "BackSpace", "42", [("delete", 2, "7")]),
    ("Delete in the middle", ["Home", "Right"], 1, "Delete", "4", [("delete", 1, "2")]),
    ("a digit typed at the start", ["Home"], 0, "9", "94", [("insert", 0, "9")]),
    ("a digit typed before its like", ["Home"], 0, "9", "994", [("insert", 0, "9")]),
    ("Backspace of the first of two alike", ["Home", "Right"], 1, "BackSpace", "94",
     [("delete", 0, "9")]),
    ("Delete of the first of two alike", ["Home"], 0, "Delete", "4", [("delete", 0, "9")]),
    ("a digit typed over the text selected", [("Control_L", "a")], 1, "5", "5",
     [("delete", 0, "4"), ("insert", 0, "5")]),
]

told = []


def on_event(event):
    if event.source.name == ENTRY and event.type.startswith("object:text-changed:"):
        told.append((event.type.rsplit(":", 1)[1], event.detail1, event.any_data))


def told_by_now():
    """What the bus has told of the entry's text so far. The game sends it each change as
    it makes it, ahead of its answers to calls made later: once an answer shows the change
    made, the events that came before it are all waiting here, and handed on."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass
    return list(told)


desktop = Desktop()
try:
    window = desktop.start(sys.argv[1])
    guess, entry = new_round(window)
    wait_for("0 in the entry", lambda: text_of(entry) == "0")
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed")
    # The game hears of a new listener by a signal of its own, which may come after a key
    # pressed at once: the text is replaced until the bus tells of it.
    for digit in "0123456789" * 3:
        desktop.keyboard.tap("Control_L", "a")
        desktop.keyboard.type(digit)
        wait_for(f"{digit} in the entry", lambda: text_of(entry) == digit)
        if told_by_now():
            break
    else:
        sys.exit("FAIL: the bus told nothing of the entry's text")
    desktop.keyboard.tap("Control_L", "a")
    desktop.keyboard.type("42")
    wait_for("42 in the entry", lambda: text_of(entry) == "42")

    failures = []
    for name, keys, offset, key, text, changes in EDITS:
        for move in keys:
            desktop.keyboard.tap(*(move if isinstance(move, tuple) else (move,)))
        wait_for(f"the cursor at {offset} for {name}",
                 lambda: entry.queryText().caretOffset == offset)
        told_by_now()
        del told[:]
        desktop.keyboard.tap(key)
        wait_for(f"{text} in the entry after {name}", lambda: text_of(entry) == text)
        heard = told_by_now()
        if heard != changes:
            failures.append(f"{name}: told {heard}, not {changes}")
        else:
            print(f"PASS: {name}: told {heard}")
    if failures:
        sys.exit("FAIL: " + "; ".join(failures))
finally:
    desktop.close()
