"""KWin, KDE Plasma's window manager and compositor, for one test: on an X server of the
test's own (kwin_x11), or as a headless Wayland compositor on a virtual output with its
XWayland (kwin_wayland --virtual). Each has a home, runtime dir and configuration of its
own, so that nothing of the machine's desktop reaches it."""
import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import X
from desktopsession import stop, wait_for

WIDTH, HEIGHT = 1280, 800


class KWin:
    """env: the desktop's own home and runtime dir to run in, where it has them."""

    def __init__(self, env=None):
        self.home = tempfile.mkdtemp(prefix="trefomat-kwin-")
        if env is None:
            runtime_dir = os.path.join(self.home, "runtime")
            os.mkdir(runtime_dir, 0o700)
            env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime_dir,
                       XDG_CONFIG_HOME=os.path.join(self.home, "config"), LC_ALL="C.UTF-8",
                       GSETTINGS_BACKEND="memory")
        self.env = dict(env, XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true")
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                         "XAUTHORITY", "QT_XCB_NO_MITSHM"):
            self.env.pop(variable, None)
        self.log_path = os.path.join(self.home, "kwin.log")
        self.process = None

    def _start(self, command, env):
        with open(self.log_path, "w", encoding="utf-8") as log:
            self.process = subprocess.Popen(command, env=env, stdout=log, stderr=log)

    def running(self):
        if self.process.poll() is not None:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                said = log.read().strip()[-2000:]
            sys.exit(f"FAIL: KWin ended with {self.process.returncode}: {said}")
        return True

    def close(self):
        if self.process is not None and self.process.poll() is None:
            stop(self.process)
        shutil.rmtree(self.home, ignore_errors=True)


class KWinX11(KWin):
    """kwin_x11 managing the X server given, once it says it is its window manager."""

    def __init__(self, x_server, env=None):
        super().__init__(env)
        self.display = x_server.name
        self.env["DISPLAY"] = self.display
        try:
            self._start(["kwin_x11"], dict(self.env, QT_QPA_PLATFORM="xcb"))
            x = x_server.connection
            check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
            wait_for("KWin on X", lambda: self.running() and x.screen().root.get_full_property(
                check, X.AnyPropertyType) is not None, seconds=60)
        except BaseException:
            self.close()
            raise


class KWinWayland(KWin):
    """kwin_wayland on a virtual output, with XWayland. The binary is run from a copy: the
    file capability the installed one carries is refused inside a container, and a copy
    drops it. KWin starts the command given once XWayland is up, with its DISPLAY; the test
    reads that from a file the command writes."""

    SOCKET = "wayland-trefomat"

    def __init__(self, env=None):
        super().__init__(env)
        try:
            binary = os.path.join(self.home, "kwin_wayland")
            shutil.copy(shutil.which("kwin_wayland"), binary)
            told = os.path.join(self.home, "display")
            report = (f"sh -c 'echo $DISPLAY > {told}.new && mv {told}.new {told}"
                      " && exec sleep infinity'")
            self._start([binary, "--virtual", "--xwayland", "--socket", self.SOCKET,
                         "--width", str(WIDTH), "--height", str(HEIGHT), "--no-lockscreen",
                         "--no-global-shortcuts", "--no-kactivities", report], self.env)
            self.display = wait_for("KWin's XWayland", lambda: self.running() and os.path.exists(
                told) and open(told, encoding="utf-8").read().strip(), seconds=60)
            self.env["WAYLAND_DISPLAY"] = self.SOCKET
        except BaseException:
            self.close()
            raise
