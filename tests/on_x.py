#!/usr/bin/python3
"""Runs a command on an X server of its own, for in-process tests that need Qt's real X
platform rather than the offscreen one. Usage: on_x.py COMMAND [ARGUMENT...]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktopsession import XServer  # noqa: E402

server = XServer("1024x768x24")
try:
    env = dict(os.environ, DISPLAY=server.name, QT_QPA_PLATFORM="xcb")
    sys.exit(subprocess.run(sys.argv[1:], env=env).returncode)
finally:
    server.close()
