#!/usr/bin/python3
"""Runs Orca, the screen reader, with what it speaks logged line by line to a file.
Started by the Orca test as a process of its own: Orca's own launcher refuses to start
beside another Orca of the user and keeps its log in a buffer. No speech server is started
(SPEECHD_CMD points nowhere): Orca logs each utterance before it hands it on.
On SIGUSR1 it adds a line to IDLE once Orca has nothing left to do: the events that have
reached it handled and its queue empty, so that a key pressed then finds Orca free to
answer the key's listener before the game's toolkit stops waiting for the answer.
Usage: orca_speech.py LOG IDLE"""
import logging
import signal
import sys

from gi.repository import GLib
from orca import speech  # noqa: F401  (makes the speech log)
from orca import orca

handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)


def report_idle():
    with open(sys.argv[2], "a", encoding="utf-8") as idle:
        idle.write("idle\n")
    return GLib.SOURCE_REMOVE


def on_idle_asked():
    # Below every priority Orca's own sources run at, its event queue among them.
    GLib.idle_add(report_idle, priority=GLib.PRIORITY_LOW)
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, on_idle_asked)
manager = orca.getSettingsManager()
manager.activate(None, {})
# Python runs its signal handlers, Orca's SIGTERM among them, only when it gets control
# back from the main loop.
GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
