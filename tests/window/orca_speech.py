#!/usr/bin/python3
"""Runs Orca, the screen reader, with what it speaks logged line by line to a file.
Started by the Orca test as a process of its own: Orca's own launcher refuses to start
beside another Orca of the user and keeps its log in a buffer. No speech server is started
(SPEECHD_CMD points nowhere): Orca logs each utterance before it hands it on.
Usage: orca_speech.py LOG"""
import logging
import sys

from gi.repository import GLib
from orca import speech  # noqa: F401  (makes the speech log)
from orca import orca

handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)

manager = orca.getSettingsManager()
manager.activate(None, {})
# Python runs its signal handlers, Orca's SIGTERM among them, only when it gets control
# back from the main loop.
GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
