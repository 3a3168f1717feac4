#!/usr/bin/python3
"""Ten megabytes pasted into the entry field leave the game idle, as with a short guess,
and a guess of them is answered, with the window answering again soon after. The real
program under its own Xvfb and window manager; the paste is Ctrl+V from the clipboard.
Run inside dbus-run-session. Usage: huge_paste.py GAME
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from desktopsession import Desktop, find, new_round, press, wait_for  # noqa: E402

game_path = sys.argv[1]
LENGTH = 10_000_000
IDLE_SHARE = 0.10


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_of_a_core(pid, seconds):
    before, started = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.monotonic() - started)


desktop = Desktop(window_manager=True)
clipboard = None
try:
    window = desktop.start(game_path)
    guess, entry = new_round(window)
    status = find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?")
    wait_for("focus in the entry", lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))

    with tempfile.NamedTemporaryFile("w", delete=False) as text:
        text.write("7" * LENGTH)
    clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet", text.name],
                                 env=desktop.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
    wait_for("text on the clipboard", lambda: subprocess.run(
        ["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], env=desktop.env,
        capture_output=True).returncode == 0)
    desktop.keyboard.tap("Control_L", "a")
    desktop.keyboard.tap("Control_L", "v")
    wait_for("the paste in the entry", lambda: entry.queryText().characterCount == LENGTH,
             seconds=60)

    # Settled from the paste, the game must idle with the focus in the field.
    pid = desktop.game.pid
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and share_of_a_core(pid, 1) > 3 * IDLE_SHARE:
        pass
    idle = share_of_a_core(pid, 5)
    if idle > IDLE_SHARE:
        sys.exit(f"FAIL: with {LENGTH} characters in the focused field the game used "
                 f"{idle:.0%} of a core")
    print(f"PASS: with {LENGTH} characters in the focused field the game used {idle:.1%} of a core")

    pressed = time.monotonic()
    press(guess)
    answer = "Číslo " + "7" * LENGTH + " je mimo rozsah !"
    # How soon is bench/'s to measure; a busy machine only makes it later.
    wait_for("answer to the long guess", lambda: status.name == answer, seconds=120)
    answered = time.monotonic() - pressed
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nápověda"))
    wait_for("help box after the long guess", lambda: desktop.box_ok("Nápověda"), seconds=120)
    again = time.monotonic() - pressed
    print(f"PASS: the guess of {LENGTH} characters was answered after {answered:.1f} s, whole, "
          f"and the window answered again after {again:.1f} s")
    desktop.dismiss("Nápověda")
finally:
    if clipboard is not None:
        clipboard.kill()
    desktop.close()
