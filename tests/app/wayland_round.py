#!/usr/bin/python3
"""The real program on native Wayland, as on a desktop where only a compositor answers: a
headless Weston and no X server, the game choosing its platform itself, and a sound server
of the test's own. Driven through the accessibility bus, it plays a round to the win, its
guess sounds the desktop's alert through the sound server, and "Konec hry" ends it with 0.
Once more with the desktop's event sounds turned off: then the guess is silent.
Run inside dbus-run-session. Usage: wayland_round.py GAME
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import (ENTRY, HEARD, Desktop, descendants, find, new_round,  # noqa: E402
                            press, sound_of_a_guess, text_of, wait_for)

game_path = sys.argv[1]
SILENCE_SECONDS = 3


def guess(desktop, window, status, number):
    """Types the guess as a screen reader's user can, presses Zkus, and gives the answer."""
    entry = next(n for n in descendants(window) if n.name == ENTRY)
    entry.queryEditableText().setTextContents(str(number))
    wait_for(f"{number} in the entry", lambda: text_of(entry) == str(number))
    before = status.name
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus"))
    # The same answer twice cannot happen in a search that halves the range each time.
    return wait_for(f"answer to {number}", lambda: status.name if status.name != before else None)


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

    desktop.settings("org.gnome.desktop.sound", event_sounds="false")
    window = desktop.start(game_path)
    loudest, _ = sound_of_a_guess(desktop, window, wait_seconds=SILENCE_SECONDS)
    if loudest >= HEARD:
        sys.exit(f"FAIL: with event sounds off a guess still sounded (loudest sample {loudest})")
    print(f"PASS: with event sounds off a guess was silent for {SILENCE_SECONDS} s")
    desktop.quit_with_konec_hry(window, "Konec hry on Wayland")
finally:
    desktop.close()
