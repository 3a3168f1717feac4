"""A desktop for one test: its own Xvfb and accessibility bus, and the game in it, driven
through AT-SPI as a screen reader's user would. Run inside dbus-run-session."""
import os
import subprocess
import sys
import time

import pyatspi


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no {what} within {seconds} s")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def describe(node, depth=0):
    states = node.getState()
    shown = "showing" if states.contains(pyatspi.STATE_SHOWING) else "not showing"
    lines = [f"{'  ' * depth}{node.getRoleName()} \"{node.name}\" ({shown})"]
    for i in range(node.childCount):
        lines += describe(node.getChildAtIndex(i), depth + 1)
    return lines


class Desktop:
    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.display = ":" + os.read(read_fd, 16).decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                        LC_ALL="C.UTF-8")
        self.env.pop("QT_SCALE_FACTOR", None)
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=self.env)
        time.sleep(0.5)
        self.game = None

    def start(self, game_path):
        self.game = subprocess.Popen([game_path], env=self.env)
        self.app = wait_for("game on the bus", self._game_app)
        wait_for("Start box", lambda: self.box_ok("Start"))
        self.dismiss("Start")
        return wait_for("main window", self._shown_window)

    def box_ok(self, title):
        box = next((n for n in descendants(self.app) if n.name == title
                    and n.getRole() != pyatspi.ROLE_PUSH_BUTTON), None)
        return box and find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")

    def dismiss(self, title):
        """Presses OK on the box until it has gone: a press that comes before the box can
        take it is lost."""
        def gone():
            ok = self.box_ok(title)
            if ok is None:
                return True
            press(ok)
            time.sleep(0.2)
            return True if self.box_ok(title) is None else None
        wait_for(f"dismissed {title} box", gone)

    def _game_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == "trefomat":
                return app
        return None

    def _shown_window(self):
        window = find(self.app, pyatspi.ROLE_FRAME, "Trefomat!")
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
        return None

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
        self.bus.terminate()
        self.xvfb.terminate()
