#!/usr/bin/python3
"""The real program, ended each way a player can, under its own Xvfb: "Konec hry", and the
window's close box (the WM_DELETE_WINDOW message a window manager sends); and the close box
while a box is open, which must do nothing. Run inside dbus-run-session.
Usage: process_ending.py GAME
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from Xlib import X, display, protocol  # noqa: E402
from desktopsession import Desktop, find, press, wait_for  # noqa: E402

game_path = sys.argv[1]


def x_window(screen, title):
    def walk(window):
        if window.get_wm_name() == title:
            return window
        for child in window.query_tree().children:
            found = walk(child)
            if found is not None:
                return found
        return None
    return walk(screen.screen().root)


def click_close_box(desktop):
    screen = display.Display(desktop.display)

    def viewable_window():
        # A window manager offers the close box only on a window that is on the screen.
        window = x_window(screen, "Trefomat!")
        if window is not None and window.get_attributes().map_state == X.IsViewable:
            return window
        return None

    window = wait_for("game's window on the screen", viewable_window)
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    screen.flush()
    screen.close()


def ends_after_one_goodbye(desktop, title):
    desktop.dismiss("Konec")
    try:
        code = desktop.game.wait(timeout=10)
    except Exception:
        sys.exit(f"FAIL: {title}: the game still runs after its goodbye")
    if code != 0:
        sys.exit(f"FAIL: {title}: the game ended with {code}")
    print(f"PASS: {title}: one Konec box, then the game ended with 0")


def quit_button(desktop):
    window = desktop.start(game_path)
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Konec hry"))
    wait_for("Konec box", lambda: desktop.box_ok("Konec"))
    ends_after_one_goodbye(desktop, "Konec hry")


def close_box(desktop):
    desktop.start(game_path)
    # Under load Qt now and then lets a close request go unanswered; a player clicks again.
    # Once the Konec box is open it blocks the window, so a click more cannot show a second.
    for _ in range(3):
        click_close_box(desktop)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and desktop.box_ok("Konec") is None:
            time.sleep(0.1)
        if desktop.box_ok("Konec") is not None:
            break
    wait_for("Konec box", lambda: desktop.box_ok("Konec"))
    ends_after_one_goodbye(desktop, "close box")


def close_box_while_a_box_is_open(desktop):
    window = desktop.start(game_path)
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nápověda"))
    wait_for("help box", lambda: desktop.box_ok("Nápověda"))
    click_close_box(desktop)
    time.sleep(1)
    if desktop.box_ok("Konec") is not None or desktop.game.poll() is not None:
        sys.exit("FAIL: the close box took effect while the help box was open")
    desktop.dismiss("Nápověda")
    time.sleep(0.5)
    if desktop.box_ok("Konec") is not None or desktop.game.poll() is not None:
        sys.exit("FAIL: the close box took effect once the help box was gone")
    desktop.game.kill()
    desktop.game.wait()
    print("PASS: the close box does nothing while a box is open")


# One desktop for all three games: the accessibility client connects to one bus per process.
session = Desktop()
try:
    quit_button(session)
    close_box(session)
    close_box_while_a_box_is_open(session)
finally:
    session.close()
