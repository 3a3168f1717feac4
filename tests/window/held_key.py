#!/usr/bin/python3
"""A held key is one press: Space held down on "Zkus" for several seconds, with the X
server repeating the key as a keyboard does, submits one guess. Real key events through
XTEST under the test's own Xvfb; the guesses are counted by the status line's name changes
on the accessibility bus, one for each answer, the same answer again included. Qt tells a
repeat from a release only by the events it has read at that moment, so a game that does not
ask X for detectable auto-repeat miscounts only now and then: the key events X delivers to
the game are recorded too, and while the key is held they must hold no release.
Run inside dbus-run-session. Usage: held_key.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from Xlib import X  # noqa: E402
from Xlib.ext import record  # noqa: E402
from Xlib.protocol import rq  # noqa: E402
from desktopsession import (ENTRY, Desktop, XRecording, new_round, text_of,  # noqa: E402
                            wait_for)

game_path = sys.argv[1]
HELD_MS = 4000
ANSWER = "Číslo 100 je mimo rozsah !"



class DeliveredKeys:
    """The key events the X server delivers to the client that owns the window, through the
    RECORD extension, as (type, keycode), from the moment the recording has begun."""

    def __init__(self, name, window):
        self.events = []
        self.recording = XRecording(name, [window], self._got,
                                    delivered_events=(X.KeyPress, X.KeyRelease))

    def _got(self, category, data, parsing):
        if category != record.FromServer:
            return
        while data:
            event, data = rq.EventField(None).parse_binary_value(data, parsing, None, None)
            self.events.append((event.type, event.detail))

    def count(self, kind, keycode):
        return sum(1 for event in list(self.events) if event == (kind, keycode))

    def close(self):
        self.recording.close()


# A quick repeat, 500 a second after 100 ms, gives Qt many chances to miscount; the window
# manager gives the game the focus, as on a desktop.
desktop = Desktop(window_manager=True, xvfb=("-ardelay", "100", "-arinterval", "2"))
try:
    window = desktop.start(game_path)
    guess, entry = new_round(window)
    desktop.keyboard.tap("Control_L", "a")
    desktop.keyboard.type("100")
    wait_for("100 in the entry", lambda: text_of(entry) == "100")
    for _ in range(5):
        desktop.keyboard.tap("Tab")
    wait_for("focus on Zkus", lambda: guess.getState().contains(pyatspi.STATE_FOCUSED))
    space = desktop.keyboard._code("space")
    delivered = DeliveredKeys(desktop.display, desktop.x_window("Trefomat!").id)

    answers = []
    failure = []

    def on_event(event):
        if event.type.startswith("object:property-change:accessible-name"):
            if event.source.name == ANSWER and event.source.getRole() == pyatspi.ROLE_LABEL:
                answers.append(event.source.name)
        elif event.detail1 == 1 and event.source.name == ENTRY:
            # The Tab after the release has reached the game, and every answer before it
            # has reached the bus.
            pyatspi.Registry.stop()

    def let_go():
        desktop.keyboard.up("space")
        desktop.keyboard.tap("Tab")
        return False

    def give_up():
        failure.append("the Tab after letting go never moved the focus")
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:state-changed:focused")
    GLib.timeout_add(100, lambda: desktop.keyboard.down("space") or False)
    GLib.timeout_add(100 + HELD_MS, let_go)
    GLib.timeout_add(60000, give_up)
    pyatspi.Registry.start()
    if failure:
        sys.exit("FAIL: " + failure[0])
    wait_for("the release recorded", lambda: delivered.count(X.KeyRelease, space) >= 1)
    delivered.close()
    presses = delivered.count(X.KeyPress, space)
    releases = delivered.count(X.KeyRelease, space)
    if releases != 1 or presses < 2:
        sys.exit(f"FAIL: Space held for {HELD_MS / 1000:g} s reached the game as {presses} "
                 f"presses and {releases} releases: X repeats it with a release before every "
                 "press")
    print(f"PASS: Space held reached the game as {presses} presses, its repeats, and one release")
    if len(answers) != 1:
        sys.exit(f"FAIL: Space held for {HELD_MS / 1000:g} s on Zkus gave {len(answers)} guesses")
    print(f"PASS: Space held for {HELD_MS / 1000:g} s on Zkus gave one guess")
finally:
    desktop.close()
