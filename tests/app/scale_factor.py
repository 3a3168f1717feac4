#!/usr/bin/python3
"""The real program on X under QT_SCALE_FACTOR values that would make its window too small
to see, or many screens wide: each is refused or bounded with one line on stderr, and the
window opens at a sane scale; the scales players use open the window at their size, with
nothing said.
Run inside dbus-run-session. Usage: scale_factor.py GAME
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktopsession import Desktop  # noqa: E402

game_path = sys.argv[1]

# The factor given, the scale the window opens at, and what the line on stderr holds
# (nothing where none is to be said).
CASES = [
    ("1.25", 1.25, None),
    ("1.5", 1.5, None),
    ("2", 2, None),
    ("3", 3, None),
    ("0", 1, "QT_SCALE_FACTOR „0“ není kladné konečné číslo, hra běží v měřítku 1"),
    ("-1", 1, "QT_SCALE_FACTOR „-1“ není kladné konečné číslo, hra běží v měřítku 1"),
    ("nan", 1, "QT_SCALE_FACTOR „nan“ není kladné konečné číslo, hra běží v měřítku 1"),
    ("inf", 1, "QT_SCALE_FACTOR „inf“ není kladné konečné číslo, hra běží v měřítku 1"),
    ("1e-9", 0.5, "QT_SCALE_FACTOR „1e-9“ je mimo rozsah 0,5 až 8, hra běží v měřítku 0,5"),
    ("100", 8, "QT_SCALE_FACTOR „100“ je mimo rozsah 0,5 až 8, hra běží v měřítku 8"),
    ("1000", 8, "QT_SCALE_FACTOR „1000“ je mimo rozsah 0,5 až 8, hra běží v měřítku 8"),
]


# Qt 6.8's bridge warns of every call to an object that has gone, which the test's own walk
# over the accessibility tree makes as the Start box goes; Qt 6.4's says nothing of them.
GONE = re.compile(r'^qt\.accessibility\.atspi: Could not find accessible on path: "[^"]*"$')


def window_at(desktop, factor):
    """The size of the game's window, and what the game said on stderr, at the factor, but
    for the bridge's warnings of calls the test made."""
    env = {} if factor is None else {"QT_SCALE_FACTOR": factor}
    with tempfile.TemporaryFile(mode="w+") as said:
        desktop.start(game_path, env, stderr=said)
        geometry = desktop.x_window("Trefomat!").get_geometry()
        desktop.game.kill()
        desktop.game.wait()
        said.seek(0)
        return (geometry.width, geometry.height), [
            line for line in said.read().splitlines() if not GONE.match(line)]


desktop = Desktop(screen="1024x768x24")
try:
    (width, height), said = window_at(desktop, None)
    if said:
        sys.exit(f"FAIL: at scale 1 the game said {said!r}")
    print(f"PASS: at scale 1 the window is {width} x {height}")
    for factor, scale, line in CASES:
        size, said = window_at(desktop, factor)
        # Qt rounds the window's logical size before it scales it: a pixel of it at most.
        if any(abs(got - round(base * scale)) > max(scale, 1) for got, base in zip(size, (width, height))):
            sys.exit(f"FAIL: at QT_SCALE_FACTOR={factor} the window is {size[0]} x {size[1]}, "
                     f"not {scale} times {width} x {height}")
        wanted = [] if line is None else [f"trefomat: {line}"]
        if said != wanted:
            sys.exit(f"FAIL: at QT_SCALE_FACTOR={factor} the game said {said!r}, not {wanted!r}")
        print(f"PASS: QT_SCALE_FACTOR={factor}: the window is {size[0]} x {size[1]}"
              + (f", and the game said {said[0]!r}" if said else ", and nothing was said"))
finally:
    desktop.close()
