#!/usr/bin/python3
"""The real program where an X server answers, sent elsewhere by its command line and by
QT_QPA_PLATFORM. What names nothing usable ends it with status 1 and one line that names
what was asked for and speaks only of what was tried; an argument it does not take ends it
with status 2 and one line, before any window. Qt's offscreen platform runs it, with the X
server answering beside; X named by -display runs it, and so does a session restored by a
session manager, which then ends with 0 as always.
Run inside dbus-run-session. Usage: platform_choice.py GAME
"""
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktopsession import Desktop, wait_for  # noqa: E402

game_path = sys.argv[1]

# Arguments, environment, exit status, what the one line holds, what it must not hold.
REFUSED = [
    (["-display", "bogus"], {}, 1, "X server „bogus“ neodpovídá", None),
    ([], {"QT_QPA_PLATFORM": "bogus"}, 1, "platformu Qt „bogus“", None),
    (["-platform", "bogus"], {}, 1, "platformu Qt „bogus“", None),
    ([], {"QT_QPA_PLATFORM": "wayland"}, 1, "platformu Qt „wayland“", "X server"),
    (["-platform", "wayland"], {}, 1, "kompozitor Waylandu", "X server"),
    (["--bogus"], {}, 2, "„--bogus“, viz trefomat --help", None),
    (["extra"], {}, 2, "„extra“, viz trefomat --help", None),
    (["-reverse"], {}, 2, "„-reverse“, viz trefomat --help", None),
    (["-style", "fusion"], {}, 2, "„-style“, viz trefomat --help", None),
]


def refused(desktop, arguments, env, status, said, unsaid):
    run = subprocess.run([game_path, *arguments], env=dict(desktop.env, **env),
                         capture_output=True, text=True, timeout=60)
    lines = run.stderr.splitlines()
    asked = " ".join([f"{k}={v}" for k, v in env.items()] + arguments)
    if run.returncode != status:
        sys.exit(f"FAIL: {asked} ended with {run.returncode}, not {status}: {run.stderr!r}")
    if len(lines) != 1 or not lines[0].startswith("trefomat: ") or said not in lines[0]:
        sys.exit(f"FAIL: {asked} did not say one line with {said!r}: {run.stderr!r}")
    if unsaid is not None and unsaid in lines[0]:
        sys.exit(f"FAIL: {asked} spoke of {unsaid!r}, which it did not try: {lines[0]!r}")
    print(f"PASS: {asked} with an X server answering: exit {status} and {lines[0]!r}")


def runs_offscreen(desktop, arguments, env):
    """Qt's offscreen platform draws no window anyone sees; Qt's log of the text it draws
    tells that the Start box has been drawn, so the game has started."""
    logging = {"QT_LOGGING_RULES": "qt.text.drawing.debug=true"}
    game = subprocess.Popen([game_path, *arguments], env=dict(desktop.env, **env, **logging),
                            stderr=subprocess.PIPE, text=True)
    drawn = threading.Event()
    said = []

    def read():
        for line in game.stderr:
            said.append(line)
            if "drawFrame" in line:
                drawn.set()
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    asked = " ".join([f"{k}={v}" for k, v in env.items()] + arguments)
    try:
        wait_for(f"Start box drawn with {asked}",
                 lambda: drawn.is_set() or game.poll() is not None)
        if game.poll() is not None:
            sys.exit(f"FAIL: {asked} ended with {game.returncode}: {''.join(said)!r}")
        print(f"PASS: {asked} with an X server answering: the game runs")
    finally:
        game.kill()
        game.wait()


def plays_and_ends(desktop, arguments, env=None):
    asked = " ".join([f"{k}={v}" for k, v in (env or {}).items()] + arguments)
    window = desktop.start(game_path, env, arguments)
    desktop.quit_with_konec_hry(window, f"with {asked}")
    print(f"PASS: {asked}: the game ran on X and ended with 0")


desktop = Desktop()
try:
    for case in REFUSED:
        refused(desktop, *case)
    runs_offscreen(desktop, ["-platform", "offscreen"], {})
    runs_offscreen(desktop, [], {"QT_QPA_PLATFORM": "offscreen"})
    plays_and_ends(desktop, ["-display", desktop.display], {"DISPLAY": "", "QT_QPA_PLATFORM": ""})
    plays_and_ends(desktop, ["-platform", "xcb"], {"QT_QPA_PLATFORM": ""})
    # As a session manager restarts a program whose session it restores.
    plays_and_ends(desktop, ["-session", "10d3a1b2c3_1"])
    plays_and_ends(desktop, ["--session", "10d3a1b2c4_2"])
finally:
    desktop.close()
