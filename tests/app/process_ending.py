#!/usr/bin/python3
"""The real program, ended each way a player can, under its own Xvfb: "Konec hry", and the
window's close box (the WM_DELETE_WINDOW message a window manager sends) in several fresh
games, each request sent once; and the close box while a box is open, which must do
nothing. Run inside dbus-run-session. Usage: process_ending.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from Xlib import X, protocol  # noqa: E402
from desktopsession import Desktop, ends_with_zero, find, press, wait_for  # noqa: E402

game_path = sys.argv[1]
CLOSE_REQUESTS = 3


def click_close_box(desktop):
    """What a window manager does for the close box. The connection stays open and waits
    for the server to have read the request: an X server that sees a client hang up can
    drop what it has not read yet."""
    x = desktop.x.connection

    def viewable_window():
        window = desktop.x_window("Trefomat!")
        if window is not None and window.get_attributes().map_state == X.IsViewable:
            return window
        return None

    window = wait_for("game's window on the screen", viewable_window)
    message = protocol.event.ClientMessage(
        window=window, client_type=x.intern_atom("WM_PROTOCOLS"),
        data=(32, [x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    x.sync()


def ends_after_one_goodbye(desktop, title):
    desktop.dismiss("Konec")
    ends_with_zero(desktop.game, title, seconds=10)


def quit_button(desktop):
    window = desktop.start(game_path)
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Konec hry"))
    wait_for("Konec box", lambda: desktop.box_ok("Konec"))
    ends_after_one_goodbye(desktop, "Konec hry")
    print("PASS: Konec hry: one Konec box, then the game ended with 0")


def close_box(desktop, game):
    desktop.start(game_path)
    click_close_box(desktop)
    wait_for(f"Konec box for close request {game}", lambda: desktop.box_ok("Konec"), seconds=5)
    ends_after_one_goodbye(desktop, f"close request {game}")


def close_box_while_a_box_is_open(desktop):
    window = desktop.start(game_path)
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nápověda"))
    wait_for("help box", lambda: desktop.box_ok("Nápověda"))
    click_close_box(desktop)
    # Return reaches the help box after the close request, on the same connection to the
    # game: once the box has gone, the game has dealt with the request.
    wait_for("help box gone", lambda: desktop.keyboard.tap("Return") or desktop.box_ok("Nápověda") is None)
    if desktop.box_ok("Konec") is not None or desktop.game.poll() is not None:
        sys.exit("FAIL: the close box took effect while the help box was open")
    desktop.game.kill()
    desktop.game.wait()
    print("PASS: the close box does nothing while a box is open")


# One desktop for all the games: the accessibility client connects to one bus per process.
session = Desktop()
try:
    quit_button(session)
    for game in range(1, CLOSE_REQUESTS + 1):
        close_box(session, game)
    print(f"PASS: close box: {CLOSE_REQUESTS} requests, each sent once, each answered by one "
          "Konec box, then the game ended with 0")
    close_box_while_a_box_is_open(session)
finally:
    session.close()
