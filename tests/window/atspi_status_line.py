#!/usr/bin/python3
"""Plays a guess through the real accessibility bus, as a screen reader's user would.

Starts its own Xvfb and the game, dismisses the Start box, presses "Nová hra", plays a
guess (the 0 the new round leaves) and presses "Zkus", all through AT-SPI; then checks that
the status line reads the answer and that the window shows nothing of the hidden values.
Run it inside dbus-run-session. Usage: atspi_status_line.py GAME [TREE_OUTPUT]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import Desktop, describe, descendants, find, press, wait_for  # noqa: E402

game_path = sys.argv[1]
tree_output = sys.argv[2] if len(sys.argv) > 2 else None

desktop = Desktop()
try:
    window = desktop.start(game_path)
    status = wait_for("status line", lambda: find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?"))

    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nová hra"))
    entry = wait_for("entry", lambda: next((n for n in descendants(window)
                                             if n.name == "Váš tip"), None))
    # A new round leaves 0 in the entry, which is the guess played here.
    wait_for("0 in the entry", lambda: entry if entry.queryText().getText(0, -1) == "0" else None)
    guess = find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus")
    wait_for("enabled Zkus", lambda: guess if guess.getState().contains(pyatspi.STATE_ENABLED) else None)
    answers = ("0 to není zkuste přidat !", "Vítězství je Vaše na 1. pokus")

    def answered():
        if status.name in answers:
            return status
        press(guess)
        time.sleep(0.3)
        return status if status.name in answers else None

    wait_for("answer in the status line", answered, seconds=30)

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
finally:
    desktop.close()
