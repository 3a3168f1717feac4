#!/usr/bin/python3
"""Plays a guess through the real accessibility bus, as a screen reader's user would.

Starts its own Xvfb and the game, dismisses the Start box, presses "Nová hra", plays a
guess (the 0 the new round leaves) and presses "Zkus", all through AT-SPI; then checks that the status line reads the
answer and that the window shows nothing of the hidden values. Run it inside
dbus-run-session. Usage: atspi_status_line.py GAME [TREE_OUTPUT]
"""
import os
import subprocess
import sys
import time

import pyatspi

game_path = sys.argv[1]
tree_output = sys.argv[2] if len(sys.argv) > 2 else None


def wait_for(what, find, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no {what} within {seconds} s")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def game_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "trefomat":
            return app
    return None


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def describe(node, depth=0):
    states = node.getState()
    shown = "showing" if states.contains(pyatspi.STATE_SHOWING) else "not showing"
    lines = [f"{'  ' * depth}{node.getRoleName()} \"{node.name}\" ({shown})"]
    for i in range(node.childCount):
        lines += describe(node.getChildAtIndex(i), depth + 1)
    return lines


read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = os.read(read_fd, 16).decode().strip()
env = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb",
           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8")
env.pop("QT_SCALE_FACTOR", None)
bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
time.sleep(0.5)
game = subprocess.Popen([game_path], env=env)
try:
    app = wait_for("game on the bus", game_app)
    def start_box_ok():
        box = next((n for n in descendants(app) if n.name == "Start"), None)
        return box and find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")

    def main_window_after_start():
        # A press that comes before the box is ready to take it is lost: press until the
        # window shows.
        ok = start_box_ok()
        if ok is not None:
            press(ok)
            time.sleep(0.2)
        window = find(app, pyatspi.ROLE_FRAME, "Trefomat!")
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
        return None

    wait_for("Start box", start_box_ok)
    window = wait_for("main window", main_window_after_start, seconds=30)
    status = wait_for("status line", lambda: find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?"))

    new_game = find(window, pyatspi.ROLE_PUSH_BUTTON, "Nová hra")
    press(new_game)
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
    game.kill()
    bus.terminate()
    xvfb.terminate()
