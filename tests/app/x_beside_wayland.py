#!/usr/bin/python3
"""The real program on a desktop where an X server and a Wayland compositor both answer, as
under XWayland: left to choose its platform itself, it runs on X, where its bell rings and
the window manager places its windows. Seen from X: its Start box and its window are
windows of the test's own Xvfb, with a headless Weston answering beside.
Run inside dbus-run-session. Usage: x_beside_wayland.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktopsession import Compositor, Desktop, wait_for  # noqa: E402

game_path = sys.argv[1]

desktop = Desktop()
compositor = None
try:
    compositor = Compositor(desktop.env)
    # The game's own choice, with nothing to steer it.
    desktop.env.pop("QT_QPA_PLATFORM")
    desktop.launch(game_path, env={"WAYLAND_DISPLAY": compositor.socket})
    wait_for("Start box", lambda: desktop.box_ok("Start"))
    wait_for("Start box on X", lambda: desktop.x_window("Start"))
    print("PASS: with X and Wayland both answering, the Start box came up on X")
    desktop.dismiss("Start")
    wait_for("main window", desktop._shown_window)
    wait_for("game's window on X", lambda: desktop.x_window("Trefomat!"))
    print("PASS: with X and Wayland both answering, the game's window is on X")
finally:
    if compositor is not None:
        compositor.close()
    desktop.close()
