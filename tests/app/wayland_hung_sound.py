#!/usr/bin/python3
"""The real program on native Wayland, where it plays its tone through the sound server,
with that server hung: PipeWire, WirePlumber and pipewire-pulse stopped. Stopped before the
game starts, the Start box comes within 2 s of the launch, each guess is answered within
1 s, and the goodbye box comes and the game ends with 0 as always. Stopped in the middle of
a game that has sounded its tone, each guess is answered within 1 s again; once the server
goes on, the tone is heard again.
Run inside dbus-run-session. Usage: wayland_hung_sound.py GAME
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import (HEARD, Desktop, find, new_round, press, text_of,  # noqa: E402
                            wait_for)

game_path = sys.argv[1]
QUESTION = "Jaké je to číslo ?"
# Out of range, so that no guess ends the round, each answered in words of its own.
GUESSES = [100, 101, 102, 103, 104]


def hang(desktop, signal_number):
    for process in desktop.sound.processes:
        os.kill(process.pid, signal_number)


def answers_at_once(window):
    """A new round, and Zkus pressed for each guess as fast as the answers come, each
    within 1 s."""
    zkus, entry = new_round(window)
    status = wait_for("the question", lambda: find(window, pyatspi.ROLE_LABEL, QUESTION))
    for number in GUESSES:
        entry.queryEditableText().setTextContents(str(number))
        wait_for(f"{number} in the entry", lambda: text_of(entry) == str(number))
        press(zkus)
        wanted = f"Číslo {number} je mimo rozsah !"
        wait_for(f"answer to {number} within 1 s of the press", lambda: status.name == wanted,
                 seconds=1)
    print(f"PASS: with the sound server hung, {len(GUESSES)} guesses were each answered "
          "within 1 s")


def ends_with_its_goodbye(desktop, window, how):
    desktop.quit_with_konec_hry(window, how, box_seconds=2, seconds=10)
    print(f"PASS: {how} the goodbye box came and the game ended with 0")


def heard_after_a_guess(desktop, window):
    zkus, _ = new_round(window)
    recording = desktop.sound.record()
    try:
        press(zkus)
        wait_for("the tone", lambda: recording.loudest() >= HEARD, seconds=10)
    finally:
        recording.close()


desktop = Desktop(display="wayland", sound=True)
try:
    hang(desktop, signal.SIGSTOP)
    launched = time.monotonic()
    desktop.launch(game_path, seconds=2)
    wait_for("Start box within 2 s of the launch", lambda: desktop.box_ok("Start"),
             seconds=max(0.0, 2 - (time.monotonic() - launched)))
    print("PASS: with the sound server hung before the launch, the Start box came within 2 s")
    desktop.dismiss("Start")
    window = wait_for("main window", desktop._shown_window)
    answers_at_once(window)
    ends_with_its_goodbye(desktop, window, "with the sound server hung")
    hang(desktop, signal.SIGCONT)

    window = desktop.start(game_path)
    heard_after_a_guess(desktop, window)
    hang(desktop, signal.SIGSTOP)
    answers_at_once(window)
    hang(desktop, signal.SIGCONT)
    heard_after_a_guess(desktop, window)
    print("PASS: once the sound server went on, a guess sounded the tone again")
    ends_with_its_goodbye(desktop, window, "with the sound server back")
finally:
    hang(desktop, signal.SIGCONT)
    desktop.close()
