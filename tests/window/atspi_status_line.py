#!/usr/bin/python3
"""Plays a guess through the real accessibility bus, as a screen reader's user would.

Starts its own Xvfb and the game, dismisses the Start box, presses "Nová hra", plays a
guess (the 0 the new round leaves) and presses "Zkus", all through AT-SPI; then checks that
the status line reads the answer and that the window shows nothing of the hidden values.
Run it inside dbus-run-session. Usage: atspi_status_line.py GAME [TREE_OUTPUT]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from desktopsession import Desktop, describe, descendants, find, press, wait_for  # noqa: E402

game_path = sys.argv[1]
tree_output = sys.argv[2] if len(sys.argv) > 2 else None

desktop = Desktop()
try:
    window = desktop.start(game_path)
    status = wait_for("status line", lambda: find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?"))

    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nová hra"))
    entry = wait_for("entry", lambda: next((n for n in descendants(window)
                                             if n.name == "Váš tip, číslo od 0 do 99"), None))
    # A new round leaves 0 in the entry, which is the guess played here.
    wait_for("0 in the entry", lambda: entry if entry.queryText().getText(0, -1) == "0" else None)
    guess = find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus")
    wait_for("enabled Zkus", lambda: guess if guess.getState().contains(pyatspi.STATE_ENABLED) else None)
    answers = ("0 to není zkuste přidat !", "Vítězství je Vaše na 1. pokus")

    press(guess)
    wait_for("answer in the status line", lambda: status if status.name in answers else None)

    tree = describe(window)
    if tree_output:
        with open(tree_output, "w", encoding="utf-8") as out:
            out.write("\n".join(tree) + "\n")
    labels = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL]
    hidden = [n for n in labels if not n.getState().contains(pyatspi.STATE_SHOWING)]
    if len(hidden) != 3 or any(n.name for n in hidden):
        sys.exit("FAIL: the hidden labels show to assistive technology:\n" + "\n".join(tree))
    unnamed = [n.getRoleName() for n in descendants(window)
               if n.getState().contains(pyatspi.STATE_SHOWING) and not n.name]
    if unnamed:
        sys.exit(f"FAIL: controls without a name: {unnamed}")
    print("\n".join(tree))
    print("PASS: the status line read the answer through AT-SPI")

    # The clock ticks twice a second but changes once: a reader hears of it once a second.
    # And the same answer twice still reaches the reader the second time.
    clock_changes = []
    status_changes = []
    repeat = status.name == answers[0]

    def on_name_change(event):
        name = event.source.name or ""
        if re.fullmatch(r"\d\d:\d\d:\d\d", name):
            clock_changes.append(name)
        elif name == answers[0]:
            status_changes.append(name)

    def guess_again():
        if repeat:
            press(guess)
        return False

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    GLib.timeout_add(1000, guess_again)
    GLib.timeout_add(4000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    if not 3 <= len(clock_changes) <= 5 or len(set(clock_changes)) != len(clock_changes):
        sys.exit(f"FAIL: in 4 s the clock told assistive technology {clock_changes}")
    print(f"PASS: the clock changed {len(clock_changes)} times in 4 s, each time to a new second")
    if repeat and len(status_changes) != 1:
        sys.exit(f"FAIL: the same answer again reached assistive technology {len(status_changes)} times")
    print("PASS: the same answer again reached assistive technology once")
finally:
    desktop.close()
