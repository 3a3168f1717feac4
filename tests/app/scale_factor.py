#!/usr/bin/python3
"""The real program on X under scale settings, and an X server's DPI, that would make its
window too small to see, or many screens wide: each is refused or bounded with one line on
stderr, and the window opens at a sane scale; the scales players use open the window at
their size, with nothing said.
Run inside dbus-run-session. Usage: scale_factor.py GAME
"""
import ctypes
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from Xlib import Xatom  # noqa: E402
from desktopsession import Desktop  # noqa: E402

game_path = sys.argv[1]
qt = ctypes.CDLL("libQt6Core.so.6")
qt.qVersion.restype = ctypes.c_char_p
QT_VERSION = tuple(int(part) for part in qt.qVersion().decode().split(".")[:2])
# A screen's factor below 1 scales the window down on Qt 6.4; Qt 6.8 takes it as 1.
SMALLEST_SCREEN_FACTOR = 0.5 if QT_VERSION < (6, 8) else 1

# What the settings are, or the X server's Xft.dpi, the scale the window opens at, and the
# lines on stderr, at the bounds, just inside and just outside, for each setting and together.
REFUSED = "není kladné konečné číslo, hra běží v měřítku 1"
# What Qt 6.8 says as it is made in the C locale; Qt 6.4 says nothing.
C_LOCALE = [] if QT_VERSION < (6, 8) else [
    'Detected locale "C" with character encoding "ANSI_X3.4-1968", which is not UTF-8.',
    'Qt depends on a UTF-8 locale, and has switched to "C.UTF-8" instead.',
    "If this causes problems, reconfigure your locale. See the locale(1) manual",
    "for more information."]
PAST = "mimo rozsah 0,5 až 8, hra běží v měřítku"
CASES = [
    ({"QT_SCALE_FACTOR": "1.25"}, 1.25, []),
    ({"QT_SCALE_FACTOR": "1.5"}, 1.5, []),
    ({"QT_SCALE_FACTOR": "2"}, 2, []),
    ({"QT_SCALE_FACTOR": "3"}, 3, []),
    ({"QT_SCALE_FACTOR": "0.5"}, 0.5, []),
    ({"QT_SCALE_FACTOR": "8"}, 8, []),
    ({"QT_SCALE_FACTOR": "0"}, 1, [f"QT_SCALE_FACTOR „0“ {REFUSED}"]),
    ({"QT_SCALE_FACTOR": "-1"}, 1, [f"QT_SCALE_FACTOR „-1“ {REFUSED}"]),
    ({"QT_SCALE_FACTOR": "nan"}, 1, [f"QT_SCALE_FACTOR „nan“ {REFUSED}"]),
    ({"QT_SCALE_FACTOR": "inf"}, 1, [f"QT_SCALE_FACTOR „inf“ {REFUSED}"]),
    ({"QT_SCALE_FACTOR": "abc"}, 1, [f"QT_SCALE_FACTOR „abc“ {REFUSED}"]),
    ({"QT_SCALE_FACTOR": "0.49"}, 0.5, [f"QT_SCALE_FACTOR „0.49“ je {PAST} 0,5"]),
    ({"QT_SCALE_FACTOR": "0.01"}, 0.5, [f"QT_SCALE_FACTOR „0.01“ je {PAST} 0,5"]),
    ({"QT_SCALE_FACTOR": "1e-9"}, 0.5, [f"QT_SCALE_FACTOR „1e-9“ je {PAST} 0,5"]),
    ({"QT_SCALE_FACTOR": "8.01"}, 8, [f"QT_SCALE_FACTOR „8.01“ je {PAST} 8"]),
    ({"QT_SCALE_FACTOR": "100"}, 8, [f"QT_SCALE_FACTOR „100“ je {PAST} 8"]),
    ({"QT_SCALE_FACTOR": "1000"}, 8, [f"QT_SCALE_FACTOR „1000“ je {PAST} 8"]),
    ({"QT_SCREEN_SCALE_FACTORS": "8"}, 8, []),
    ({"QT_SCREEN_SCALE_FACTORS": "100"}, 8,
     ["QT_SCREEN_SCALE_FACTORS „100“ je mimo rozsah 0,5 až 8, hra běží s „8“"]),
    ({"QT_SCREEN_SCALE_FACTORS": "0.49"}, SMALLEST_SCREEN_FACTOR,
     ["QT_SCREEN_SCALE_FACTORS „0.49“ je mimo rozsah 0,5 až 8, hra běží s „0.5“"]),
    ({"QT_FONT_DPI": "768"}, 8, []),
    # Qt draws the window at no less than its size for a low DPI, only its text smaller.
    ({"QT_FONT_DPI": "48"}, 1, []),
    ({"QT_FONT_DPI": "769"}, 8, ["QT_FONT_DPI „769“ je mimo rozsah 48 až 768, hra běží s 768"]),
    ({"QT_FONT_DPI": "2000"}, 8, ["QT_FONT_DPI „2000“ je mimo rozsah 48 až 768, hra běží s 768"]),
    ({"QT_FONT_DPI": "100000"}, 8,
     ["QT_FONT_DPI „100000“ je mimo rozsah 48 až 768, hra běží s 768"]),
    ({"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "4"}, 8, []),
    ({"QT_SCALE_FACTOR": "8", "QT_SCREEN_SCALE_FACTORS": "8"}, 8,
     ["QT_SCALE_FACTOR „8“ a QT_SCREEN_SCALE_FACTORS „8“ a obrazovka „screen“ dávají hře "
      f"měřítko 64, {PAST} 8"]),
    ({"QT_SCALE_FACTOR": "2", "QT_FONT_DPI": "390"}, 8,
     [f"QT_SCALE_FACTOR „2“ a QT_FONT_DPI „390“ a obrazovka „screen“ dávají hře měřítko 8,13, "
      f"{PAST} 8"]),
    ({"QT_SCALE_FACTOR": "0.5", "QT_FONT_DPI": "95"}, 0.5 * 96 / 95,
     [f"QT_SCALE_FACTOR „0.5“ a QT_FONT_DPI „95“ a obrazovka „screen“ dávají hře měřítko "
      f"0,495, {PAST} 0,5"]),
    # Qt rounds the screen's own factor up, past what the settings give.
    ({"QT_SCALE_FACTOR": "1.05", "QT_FONT_DPI": "760",
      "QT_SCALE_FACTOR_ROUNDING_POLICY": "Ceil"}, 8,
     ["QT_SCALE_FACTOR „1.05“ a QT_FONT_DPI „760“ a QT_SCALE_FACTOR_ROUNDING_POLICY „Ceil“ a "
      f"obrazovka „screen“ dávají hře měřítko 8,4, {PAST} 8"]),
    # In the C locale, where Qt 6.8 says that it switches to C.UTF-8 as it is made: said once,
    # though Qt is made twice.
    ({"LC_ALL": "C", "QT_SCALE_FACTOR": "8", "QT_SCREEN_SCALE_FACTORS": "8"}, 8,
     C_LOCALE + ["QT_SCALE_FACTOR „8“ a QT_SCREEN_SCALE_FACTORS „8“ a obrazovka „screen“ "
                 f"dávají hře měřítko 64, {PAST} 8"]),
    # The X server's own DPI, as a desktop's settings give it.
    ({"Xft.dpi": "768"}, 8, []),
    ({"Xft.dpi": "2000"}, 8, [f"obrazovka „screen“ dává hře měřítko 20,8, {PAST} 8"]),
    # A low DPI leaves the window at its size and draws only its text smaller: the window is
    # scaled up until its text is at half its size.
    ({"Xft.dpi": "20"}, 0.5 * 96 / 20,
     [f"obrazovka „screen“ dává hře měřítko 0,208, {PAST} 0,5"]),
]


# Qt 6.8's bridge warns of every call to an object that has gone, which the test's own walk
# over the accessibility tree makes as the Start box goes; Qt 6.4's says nothing of them.
GONE = re.compile(r'^qt\.accessibility\.atspi: Could not find accessible on path: "[^"]*"$')
# Qt itself warns once that the rounding policy QT_SCALE_FACTOR_ROUNDING_POLICY asks for comes
# too late, on X and whatever the program does, and takes it all the same; once more would be
# the game's.
LATE_POLICY = "setHighDpiScaleFactorRoundingPolicy must be called before creating the " \
    "QGuiApplication instance"


def x_resources(desktop, text):
    """The X server's resources, as xrdb or a desktop's settings daemon sets them."""
    x = desktop.x.connection
    atom = x.intern_atom("RESOURCE_MANAGER")
    root = x.screen().root
    if text is None:
        root.delete_property(atom)
    else:
        root.change_property(atom, Xatom.STRING, 8, text.encode())
    x.sync()


def window_at(desktop, settings):
    """The size of the game's window, and what the game said on stderr, with the settings,
    but for the bridge's warnings of calls the test made and Qt's of its rounding policy."""
    env = {k: v for k, v in settings.items() if k != "Xft.dpi"}
    if "Xft.dpi" in settings:
        x_resources(desktop, f"Xft.dpi:\t{settings['Xft.dpi']}\n")
    with tempfile.TemporaryFile(mode="w+") as said:
        try:
            desktop.start(game_path, env, stderr=said)
            geometry = desktop.x_window("Trefomat!").get_geometry()
        finally:
            if "Xft.dpi" in settings:
                x_resources(desktop, None)
        desktop.game.kill()
        desktop.game.wait()
        said.seek(0)
        lines = [line for line in said.read().splitlines() if not GONE.match(line)]
        if LATE_POLICY in lines:
            lines.remove(LATE_POLICY)
        return (geometry.width, geometry.height), lines


desktop = Desktop(screen="1024x768x24")
try:
    (width, height), said = window_at(desktop, {})
    if said:
        sys.exit(f"FAIL: at scale 1 the game said {said!r}")
    print(f"PASS: at scale 1 the window is {width} x {height}")
    for settings, scale, lines in CASES:
        factor = " ".join(f"{k}={v}" for k, v in settings.items())
        size, said = window_at(desktop, settings)
        # Qt rounds the window's logical size before it scales it: a pixel of it at most.
        if any(abs(got - round(base * scale)) > max(scale, 1) for got, base in zip(size, (width, height))):
            sys.exit(f"FAIL: at {factor} the window is {size[0]} x {size[1]}, "
                     f"not {scale} times {width} x {height}")
        wanted = [line if line in C_LOCALE else f"trefomat: {line}" for line in lines]
        if said != wanted:
            sys.exit(f"FAIL: at {factor} the game said {said!r}, not {wanted!r}")
        print(f"PASS: {factor}: the window is {size[0]} x {size[1]}"
              + (f", and the game said {said[0]!r}" if said else ", and nothing was said"))
finally:
    desktop.close()
