#!/usr/bin/python3
"""Runs Orca, the screen reader, with what it speaks logged to a file, one record each
utterance. Started by the Orca test as a process of its own: Orca's own launcher refuses to
start beside another Orca of the user and keeps its log in a buffer. No speech server is
started (SPEECHD_CMD points nowhere): Orca logs each utterance before it hands it on.
On SIGUSR1 it adds a line to IDLE once Orca has nothing left to do: the events that have
reached it handled and its queue empty, so that a key pressed then finds Orca free to
answer the key's listener before the game's toolkit stops waiting for the answer.
Usage: orca_speech.py LOG IDLE"""
import logging
import signal
import sys

from gi.repository import GLib
from orca.orca_platform import version

SPOKEN = "SPEECH OUTPUT: '"


class SpeechOnly:
    """A debug file that keeps only the records of what Orca speaks, each written whole,
    and passes the tracebacks of Orca's exceptions on to stderr."""

    def __init__(self, path):
        self.file = open(path, "w", encoding="utf-8")

    def writelines(self, lines):
        lines = list(lines)
        if SPOKEN in lines[0]:
            self.file.writelines(lines)
            self.file.flush()

    def write(self, text):
        sys.stderr.write(text)


def start_orca_43():
    """As Orca 43's launcher: the main module first, the settings manager from it. Orca 43
    writes each utterance to its "speech" logger, made as its speech module loads:
    SPEECH OUTPUT: 'text', with " voice=NAME" after it for a voice other than the default."""
    from orca import speech  # noqa: F401  (makes the speech log)
    from orca import orca
    handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)
    orca.getSettingsManager().activate(None, {})
    return orca


def start_orca_48():
    """As Orca 48's launcher, whose modules resolve their imports of each other only in its
    order: the settings manager before the main module. Orca 48 has no speech logger; with no
    speech server it writes each utterance to its debug log at the level of information:
    HH:MM:SS.ffffff - SPEECH OUTPUT: 'text' VOICE, where VOICE is None or the voice's
    settings in braces, alone or in a list, and each further line of the text indented by
    18 blanks."""
    from orca import debug
    from orca import debugging_tools_manager  # noqa: F401
    from orca import messages  # noqa: F401
    from orca import settings  # noqa: F401
    from orca import script_manager  # noqa: F401
    from orca import settings_manager
    debug.debugFile = SpeechOnly(sys.argv[1])
    debug.debugLevel = debug.LEVEL_INFO
    settings_manager.get_manager().activate(None, {})
    from orca import orca
    return orca


def report_idle():
    with open(sys.argv[2], "a", encoding="utf-8") as idle:
        idle.write("idle\n")
    return GLib.SOURCE_REMOVE


def on_idle_asked():
    # Below every priority Orca's own sources run at, its event queue among them.
    GLib.idle_add(report_idle, priority=GLib.PRIORITY_LOW)
    return GLib.SOURCE_CONTINUE


GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, on_idle_asked)
major = int(version.split(".")[0])
orca = start_orca_48() if major >= 48 else start_orca_43()
# Python runs its signal handlers, Orca's SIGTERM among them, only when it gets control
# back from the main loop.
GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
