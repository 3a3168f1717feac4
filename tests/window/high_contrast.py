#!/usr/bin/python3
"""The window's texts as a low-vision player sees them on the screen. On a GNOME desktop
that asks for high contrast, through the player's own settings database, the headline, the
status line, the copyright line and the clock stand at least 7:1 from what lies behind them,
and the hidden values stay unseen; where it does not ask, the headline and the status line
are white on the window's green. Real X screenshots under the test's own Xvfb.
Run inside dbus-run-session. Usage: high_contrast.py GAME asked|not-asked
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import Desktop, contrast, find, new_round, wait_for  # noqa: E402

game_path, mode = sys.argv[1], sys.argv[2]
WHITE, GREEN = (255, 255, 255), (0, 192, 0)
# Left, top, width, height in twips, 15 to a pixel.
TEXTS = {
    "headline": (840, 0, 3135, 375),
    "status line": (120, 360, 4485, 285),
    "copyright": (2430, 1680, 2145, 195),
    "clock": (0, 1680, 1005, 195),
}
# The attempts and the target, clear of every visible control.
HIDDEN = {"attempts": (0, 720, 975, 375), "target": (120, 0, 615, 345)}


def pixels(shot, box):
    left, top, width, height = (twips // 15 for twips in box)
    right, bottom = min(left + width, shot.width), min(top + height, shot.height)
    return [shot.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]


def colours(shot, box):
    """What lies behind the text, the colour most of the box shows, and the text's own
    colour, the one that stands out most from it."""
    seen = pixels(shot, box)
    background = max(set(seen), key=seen.count)
    text = max(seen, key=lambda colour: contrast(colour, background))
    return background, text


desktop = Desktop(env={"XDG_CURRENT_DESKTOP": "GNOME"})
if mode == "asked":
    desktop.settings("org.gnome.desktop.a11y.interface", high_contrast="true")
try:
    window = desktop.start(game_path)
    new_round(window)
    x_window = desktop.x_window("Trefomat!")
    # A round under way, and the clock ticking: every label holds its text.
    wait_for("the clock", lambda: find(window, pyatspi.ROLE_LABEL, "Loading ...") is None)
    shot = desktop.screenshot(x_window)
    failures = []
    for name, box in TEXTS.items():
        background, text = colours(shot, box)
        ratio = contrast(text, background)
        print(f"{name}: {text} on {background}, {ratio:.2f}:1")
        if mode == "asked" and ratio < 7:
            failures.append(name)
        if mode != "asked" and name in ("headline", "status line") \
                and (text, background) != (WHITE, GREEN):
            failures.append(name)
    window_colour = colours(shot, TEXTS["headline"])[0]
    # Not even a shade off the window where text would be smoothed onto it.
    for name, box in HIDDEN.items():
        off = sorted(set(colour for colour in pixels(shot, box) if colour != window_colour))
        print(f"{name}: {len(off)} colours off the window's")
        if off:
            failures.append(name)
    if failures:
        sys.exit(f"FAIL: {failures} as asked for" if mode == "asked" else f"FAIL: {failures}")
    print("PASS: every text stands 7:1 from the window, the hidden values unseen" if mode == "asked"
          else "PASS: white on green, the hidden values unseen")
finally:
    desktop.close()
