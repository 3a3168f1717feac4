#!/usr/bin/python3
"""Nothing of the window is cut where the desktop's interface font is large: with the font
of a KDE desktop's settings at the size given, no caption's ink reaches its button's edges,
and the entry's characters lie whole inside it, their ink too. Measured from the pixels of
the real program's window under its own Xvfb. The boxes do take the desktop's font: the
Start box grows with it, which proves the font reached the game.
Run it inside dbus-run-session. Usage: captions_at_desktop_font.py GAME POINTS
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from Xlib import X  # noqa: E402
from desktopsession import Desktop, descendants, new_round, text_of, wait_for  # noqa: E402

game_path, points = sys.argv[1], int(sys.argv[2])
BUTTONS = ["Nová hra", "Nápověda", "About", "Konec hry", "Zkus"]
GUESS = "50"
# At 9 pt the Start box is under 300 pixels wide; its first line alone is wider than this
# at 18 pt.
START_BOX_AT_LEAST = {18: 400}


class Picture:
    """The X window's pixels, 32 bits each, blue first."""

    def __init__(self, window):
        geometry = window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        self.data = window.get_image(0, 0, self.width, self.height, X.ZPixmap,
                                     0xFFFFFFFF).data

    def dark(self, x, y):
        """Text's ink: dark in every channel, unlike the window's green round a button."""
        i = 4 * (y * self.width + x)
        return max(self.data[i:i + 3]) < 100

    def ink(self, box):
        x0, y0, width, height = box
        dark = [(x, y) for y in range(y0, y0 + height) for x in range(x0, x0 + width)
                if self.dark(x, y)]
        if not dark:
            return None
        xs, ys = [x for x, _ in dark], [y for _, y in dark]
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def inside(inner, outer, margin):
    x, y, width, height = inner
    ox, oy, owidth, oheight = outer
    return (x >= ox + margin and y >= oy + margin and x + width <= ox + owidth - margin
            and y + height <= oy + oheight - margin)


def write_kde_font(desktop):
    folder = desktop.env["XDG_CONFIG_HOME"]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "kdeglobals"), "w", encoding="utf-8") as settings:
        settings.write(f"[General]\nfont=DejaVu Sans,{points},-1,5,50,0,0,0,0,0\n")


desktop = Desktop(screen="1024x768x24",
                  env={"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"})
failures = []
try:
    write_kde_font(desktop)
    desktop.launch(game_path)
    start = wait_for("Start box", lambda: desktop.x_window("Start"))
    width = wait_for("Start box's size", lambda: start.get_geometry().width)
    if width < START_BOX_AT_LEAST.get(points, 0):
        sys.exit(f"FAIL: the Start box is {width} pixels wide: the desktop's {points} pt "
                 "font did not reach the game")
    desktop.dismiss("Start")
    window = wait_for("main window", desktop._shown_window)
    x_window = desktop.x_window("Trefomat!")
    origin = x_window.translate_coords(desktop.x.connection.screen().root, 0, 0)

    def place(node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x + origin.x, box.y + origin.y, box.width, box.height

    def controls_drawn():
        picture = Picture(x_window)
        controls = [place(button) for button in buttons] + [place(entry)]
        return picture if all(picture.ink(box) for box in controls) else None

    # With "Zkus" enabled, whose caption is then drawn in black as the others, and a guess
    # of two digits in the entry.
    _, entry = new_round(window)
    entry.queryEditableText().setTextContents(GUESS)
    wait_for("the guess in the entry", lambda: text_of(entry) == GUESS)
    buttons = [wait_for(f"button {name}", lambda name=name: next(
        (n for n in descendants(window) if n.name == name
         and n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)) for name in BUTTONS]
    picture = wait_for("captions drawn", controls_drawn)
    for name, button in zip(BUTTONS, buttons):
        box = place(button)
        caption = picture.ink(box)
        verdict = "clear of" if inside(caption, box, 2) else "reaches"
        print(f"{name}: button {box}, caption ink {caption}: {verdict} the edges")
        if verdict != "clear of":
            failures.append(name)

    box = place(entry)
    text = entry.queryText()
    characters = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
                  for i in range(text.characterCount)]
    cells = [(c[0] + origin.x, c[1] + origin.y, c[2], c[3]) for c in characters]
    digits = picture.ink(box)
    line = (min(c[0] for c in cells), min(c[1] for c in cells),
            max(c[0] + c[2] for c in cells) - min(c[0] for c in cells),
            max(c[1] + c[3] for c in cells) - min(c[1] for c in cells))
    whole = len(cells) == len(GUESS) and inside(line, box, 2) and digits is not None \
        and inside(digits, line, 0)
    print(f"entry: box {box}, characters {cells}, ink {digits}: "
          f"{'whole' if whole else 'cut'}")
    if not whole:
        failures.append("the entry")
finally:
    desktop.close()

if failures:
    sys.exit(f"FAIL: at a desktop font of {points} pt, cut: {', '.join(failures)}")
print(f"PASS: at a desktop font of {points} pt every caption and the entry's text are whole")
