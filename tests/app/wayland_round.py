#!/usr/bin/python3
"""The real program on native Wayland, as on a desktop where only a compositor answers: a
headless Weston and no X server, the game choosing its platform itself, and a sound server
of the test's own. Driven through the accessibility bus, it plays a round to the win, its
guess sounds the desktop's alert through the sound server, and "Konec hry" ends it with 0.
Again with a sound theme of the desktop's choosing, which the guess sounds in: the window
system's bell from it. Once more with the desktop's event sounds turned off: then the guess
is silent.
Run inside dbus-run-session. Usage: wayland_round.py GAME
"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import (ENTRY, HEARD, Desktop, descendants, find, new_round,  # noqa: E402
                            press, sound_of_a_guess, text_of, wait_for)

game_path = sys.argv[1]
SILENCE_SECONDS = 3
THEME = "trefomat-test"


def guess(desktop, window, status, number):
    """Types the guess as a screen reader's user can, presses Zkus, and gives the answer."""
    entry = next(n for n in descendants(window) if n.name == ENTRY)
    entry.queryEditableText().setTextContents(str(number))
    wait_for(f"{number} in the entry", lambda: text_of(entry) == str(number))
    before = status.name
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus"))
    # The same answer twice cannot happen in a search that halves the range each time.
    return wait_for(f"answer to {number}", lambda: status.name if status.name != before else None)


def write_sound(path, loud):
    """A third of a second of 440 Hz at half of full scale, or of silence."""
    rate = 44100
    with wave.open(path, "wb") as sound:
        sound.setnchannels(2)
        sound.setsampwidth(2)
        sound.setframerate(rate)
        for i in range(rate // 3):
            sample = int(16384 * math.sin(2 * math.pi * 440 * i / rate)) if loud else 0
            sound.writeframes(struct.pack("<hh", sample, sample))


def with_only_our_sound_theme(desktop):
    """The game's environment, for a desktop whose one sound theme is the test's own: in it
    the window system's bell sounds and the plain bell, the name libcanberra falls back to
    for it, is silent, and freedesktop's theme, its fallback for a theme it is not given, is
    not there. The guess is heard only where the game asks for the window system's bell in
    the theme the desktop names."""
    data = os.path.join(desktop.home, "share")
    theme = os.path.join(data, "sounds", THEME)
    os.makedirs(os.path.join(theme, "stereo"), exist_ok=True)
    with open(os.path.join(theme, "index.theme"), "w", encoding="utf-8") as index:
        index.write(f"[Sound Theme]\nName={THEME}\nDirectories=stereo\n\n"
                    "[stereo]\nOutputProfile=stereo\n")
    write_sound(os.path.join(theme, "stereo", "bell-window-system.wav"), loud=True)
    write_sound(os.path.join(theme, "stereo", "bell.wav"), loud=False)
    return {"XDG_DATA_DIRS": data, "GSETTINGS_SCHEMA_DIR": "/usr/share/glib-2.0/schemas"}


def play_to_the_win(desktop, window):
    zkus, _ = new_round(window)
    status = wait_for("the question", lambda: find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?"))
    low, high, attempts = 0, 99, 0
    while True:
        middle = (low + high) // 2
        answer = guess(desktop, window, status, middle)
        attempts += 1
        if answer.startswith("Vítězství"):
            break
        if answer == f"{middle} to není zkuste přidat !":
            low = middle + 1
        elif answer == f"{middle} to není zkuste ubrat !":
            high = middle - 1
        else:
            sys.exit(f"FAIL: the guess {middle} was answered {answer!r}")
    if answer != f"Vítězství je Vaše na {attempts}. pokus":
        sys.exit(f"FAIL: the win after {attempts} guesses reads {answer!r}")
    if zkus.getState().contains(pyatspi.STATE_ENABLED):
        sys.exit("FAIL: Zkus is still enabled after the win")
    print(f"PASS: on Wayland a round was won: {answer}")


desktop = Desktop(display="wayland", sound=True)
try:
    window = desktop.start(game_path)
    loudest, after = sound_of_a_guess(desktop, window, wait_seconds=10)
    if loudest < HEARD:
        sys.exit(f"FAIL: on Wayland a guess made no sound (loudest sample {loudest})")
    print(f"PASS: on Wayland a guess sounded the alert: heard {after:.2f} s after the press, "
          f"loudest sample {loudest}")
    play_to_the_win(desktop, window)
    desktop.quit_with_konec_hry(window, "Konec hry on Wayland")
    print("PASS: on Wayland Konec hry showed the Konec box and the game ended with 0")

    desktop.settings("org.gnome.desktop.sound", theme_name=f"'{THEME}'")
    window = desktop.start(game_path, env=with_only_our_sound_theme(desktop))
    loudest, after = sound_of_a_guess(desktop, window, wait_seconds=10)
    if loudest < HEARD:
        sys.exit(f"FAIL: with the sound theme {THEME} a guess made no sound of its window "
                 f"system's bell (loudest sample {loudest})")
    print(f"PASS: with the sound theme {THEME} a guess sounded its window system's bell, "
          f"{after:.2f} s after the press")
    desktop.quit_with_konec_hry(window, f"Konec hry with the sound theme {THEME}")

    desktop.settings("org.gnome.desktop.sound", event_sounds="false")
    window = desktop.start(game_path)
    loudest, _ = sound_of_a_guess(desktop, window, wait_seconds=SILENCE_SECONDS)
    if loudest >= HEARD:
        sys.exit(f"FAIL: with event sounds off a guess still sounded (loudest sample {loudest})")
    print(f"PASS: with event sounds off a guess was silent for {SILENCE_SECONDS} s")
    desktop.quit_with_konec_hry(window, "Konec hry on Wayland")
finally:
    desktop.close()
