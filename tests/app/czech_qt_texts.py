#!/usr/bin/python3
"""Qt's own texts in the running program are Czech, as the game's are, in whatever locale it
runs: the entry's context menu, opened from the keyboard, lists its commands in Czech to
assistive technology as on the screen. The real program under its own Xvfb and window
manager, in the C locale.
Run inside dbus-run-session. Usage: czech_qt_texts.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from desktopsession import ENTRY, Desktop, descendants, wait_for  # noqa: E402

game_path = sys.argv[1]
COMMANDS = ["Zpět", "Znovu", "Vyjmout", "Kopírovat", "Vložit", "Smazat", "Vybrat vše"]


def item_names(menu):
    """The names of the menu's items, without accelerators and shortcuts."""
    names = []
    for i in range(menu.childCount):
        item = menu.getChildAtIndex(i)
        if item is not None and item.getRole() == pyatspi.ROLE_MENU_ITEM:
            names.append(item.name.split("\t")[0].replace("&", ""))
    return names


desktop = Desktop(window_manager=True)
try:
    window = desktop.start(game_path)
    entry = next(n for n in descendants(window) if n.name == ENTRY)
    wait_for("focus in the entry", lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))

    # A menu is no child of the application on the bus; a screen reader meets it as its
    # items take the focus, from the first Down on.
    items = []
    failure = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
            items.extend(item_names(event.source.parent))
            pyatspi.Registry.stop()

    def open_the_menu():
        desktop.keyboard.tap("Menu")
        GLib.timeout_add(100, next_item)
        return False

    def next_item():
        # A Down before the menu is up goes to the entry, which takes it for nothing.
        if not items:
            desktop.keyboard.tap("Down")
        return not items

    def give_up():
        failure.append("no item of the entry's context menu took the focus within 30 s")
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(0, open_the_menu)
    GLib.timeout_add(30000, give_up)
    pyatspi.Registry.start()
    if failure:
        sys.exit("FAIL: " + failure[0])
    if items != COMMANDS:
        sys.exit(f"FAIL: the entry's context menu lists {items}")
    print(f"PASS: the entry's context menu lists {items}")
    desktop.keyboard.tap("Escape")
finally:
    desktop.close()
