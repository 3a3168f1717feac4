#!/usr/bin/python3
"""Plays a guess through the real accessibility bus, as a screen reader's user would.

Starts its own Xvfb and the game, dismisses the Start box and presses "Nová hra" through
AT-SPI, types the guess 100 on the keyboard and presses "Zkus"; then checks that the status
line reads the answer, inside a status bar of the window's that lies where it does and holds
the notification too, and that the window shows nothing of the hidden values, and that the
same answer again, and the clock, reach assistive technology as often as they should: the
answer from the notification, on Qt 6.8 as an announcement and on Qt 6.4, which has none,
by showing the notification anew.
Run it inside dbus-run-session. Usage: atspi_status_line.py GAME [TREE_OUTPUT]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from desktopsession import Desktop, describe, descendants, find, new_round, press, text_of, wait_for  # noqa: E402

game_path = sys.argv[1]
tree_output = sys.argv[2] if len(sys.argv) > 2 else None

desktop = Desktop()
try:
    window = desktop.start(game_path)
    status = wait_for("status line", lambda: find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?"))

    guess, entry = new_round(window)
    wait_for("0 in the entry", lambda: text_of(entry) == "0")
    # Out of range whatever the target, so the round goes on and the same answer can come
    # again.
    desktop.keyboard.tap("Control_L", "a")
    desktop.keyboard.type("100")
    wait_for("100 in the entry", lambda: text_of(entry) == "100")
    answer = "Číslo 100 je mimo rozsah !"

    press(guess)
    wait_for("answer in the status line", lambda: status.name == answer)

    tree = describe(window)
    if tree_output:
        with open(tree_output, "w", encoding="utf-8") as out:
            out.write("\n".join(tree) + "\n")
    labels = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL]
    hidden = [n for n in labels if not n.getState().contains(pyatspi.STATE_SHOWING)]
    if len(hidden) != 3 or any(n.name for n in hidden):
        sys.exit("FAIL: the hidden labels show to assistive technology:\n" + "\n".join(tree))
    # The status bar has no name of its own: a screen reader reads it by the status line in it.
    unnamed = [n.getRoleName() for n in descendants(window)
               if n.getState().contains(pyatspi.STATE_SHOWING) and not n.name
               and n.getRole() != pyatspi.ROLE_STATUS_BAR]
    if unnamed:
        sys.exit(f"FAIL: controls without a name: {unnamed}")
    print("\n".join(tree))
    print("PASS: the status line read the answer through AT-SPI")

    bar = status.parent
    inside = [bar.getChildAtIndex(i).getRole() for i in range(bar.childCount)]
    if (bar.getRole(), bar.parent) != (pyatspi.ROLE_STATUS_BAR, window) \
            or pyatspi.ROLE_NOTIFICATION not in inside:
        sys.exit("FAIL: the status line and the notification are not in a status bar of the "
                 "window's:\n" + "\n".join(tree))
    place = [tuple(n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)) for n in (bar, status)]
    if place[0] != place[1]:
        sys.exit(f"FAIL: the status bar lies at {place[0]}, the status line at {place[1]}")
    print(f"PASS: the status line and the notification are in a status bar, at {place[0]}")

    # The clock ticks twice a second but changes once: a reader hears of it once a second.
    # And the same answer twice still reaches the reader the second time.
    clock_changes = []
    status_changes = []
    notifications = []
    announcements = []

    def on_event(event):
        name = event.source.name or ""
        role = event.source.getRole()
        if event.type.startswith("object:announcement"):
            announcements.append((role, event.any_data))
        elif event.type.startswith("object:state-changed:showing"):
            if role == pyatspi.ROLE_NOTIFICATION and event.detail1 == 1:
                notifications.append(name)
        elif re.fullmatch(r"\d\d:\d\d:\d\d", name):
            clock_changes.append(name)
        elif name == answer and role == pyatspi.ROLE_LABEL:
            status_changes.append(name)

    def guess_again():
        press(guess)
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:state-changed:showing", "object:announcement")
    GLib.timeout_add(1000, guess_again)
    GLib.timeout_add(4000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    if not 3 <= len(clock_changes) <= 5 or len(set(clock_changes)) != len(clock_changes):
        sys.exit(f"FAIL: in 4 s the clock told assistive technology {clock_changes}")
    print(f"PASS: the clock changed {len(clock_changes)} times in 4 s, each time to a new second")
    if len(status_changes) != 1:
        sys.exit(f"FAIL: the same answer again reached assistive technology {len(status_changes)} times")
    print("PASS: the same answer again reached assistive technology once")
    # Qt 6.8 announces it, which Orca 48 speaks; Qt 6.4, which has no announcements, shows the
    # notification anew with the answer for its name, which Orca speaks as it appears.
    qt = window.getApplication().toolkitVersion
    if tuple(int(part) for part in qt.split(".")[:2]) >= (6, 8):
        expected = ([(pyatspi.ROLE_NOTIFICATION, answer)], [])
        way = "an announcement of the notification's"
    else:
        expected = ([], [answer])
        way = "the notification shown anew"
    if (announcements, notifications) != expected:
        sys.exit(f"FAIL: on Qt {qt} the same answer again was announced as {announcements} "
                 f"and shown in the notification as {notifications}")
    print(f"PASS: on Qt {qt} the same answer again was announced once more, as {way}")
finally:
    desktop.close()
