"""A desktop for one test: its own Xvfb, window manager if asked for, accessibility bus and
the game in it, driven as a player would, through AT-SPI as a screen reader's user does or
with real key events. Run inside dbus-run-session. Every wait is for the event itself,
bounded only so that a test that cannot pass ends."""
import array
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Gio", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import record, xtest  # noqa: E402


def wait_for(what, find, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None and found is not False:
            return found
        time.sleep(0.05)
    sys.exit(f"FAIL: no {what} within {seconds} s")


def app_of(pid):
    """The application of that process on the accessibility bus, if it is there: one that
    has just ended can still be listed, and answers nothing."""
    registry = pyatspi.Registry.getDesktop(0)
    for i in range(registry.childCount):
        app = registry.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            pass
    return None


def ends_with_zero(process, what, seconds=30):
    """Fails the test unless the game, told goodbye, ends with 0 within the seconds."""
    try:
        code = process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        sys.exit(f"FAIL: {what}: the game still runs after its goodbye")
    if code != 0:
        sys.exit(f"FAIL: {what}: the game ended with {code}")


def stop(process):
    """Ends a helper process, killing it where it does not end within 10 s."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def descendants(node):
    """Every node below, passing over those that go away while they are walked, as a box
    does once it is dismissed."""
    try:
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except GLib.GError:
        return
    for child in children:
        if child is not None:
            yield child
            yield from descendants(child)


def named(node, name, role=None):
    try:
        return node.name == name and (role is None or node.getRole() == role)
    except GLib.GError:
        return False


def find(root, role, name):
    return next((node for node in descendants(root) if named(node, name, role)), None)


def press(node):
    node.queryAction().doAction(0)


def describe(node, depth=0):
    states = node.getState()
    shown = "showing" if states.contains(pyatspi.STATE_SHOWING) else "not showing"
    lines = [f"{'  ' * depth}{node.getRoleName()} \"{node.name}\" ({shown})"]
    for i in range(node.childCount):
        lines += describe(node.getChildAtIndex(i), depth + 1)
    return lines


ENTRY = "Váš tip, číslo od 0 do 99"


def new_round(window):
    """Presses "Nová hra"; gives the guess button, once it takes guesses, and the entry."""
    press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nová hra"))
    zkus = find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus")
    wait_for("enabled Zkus", lambda: zkus.getState().contains(pyatspi.STATE_ENABLED))
    return zkus, next(n for n in descendants(window) if n.name == ENTRY)


# Well above what a silent stream's dither could make, well below the bell.
HEARD = 1000


def sound_of_a_guess(desktop, window, wait_seconds):
    """The loudest sample from pressing Zkus, on a new round's empty guess, until a sound
    came or the time ran out; and how long after the press that was."""
    status = find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?")
    zkus, _ = new_round(window)
    recording = desktop.sound.record()
    try:
        pressed = time.monotonic()
        press(zkus)
        wait_for("answer", lambda: status.name != "Jaké je to číslo ?")
        deadline = pressed + wait_seconds
        while time.monotonic() < deadline and recording.loudest() < HEARD:
            time.sleep(0.05)
        return recording.loudest(), time.monotonic() - pressed
    finally:
        recording.close()


def text_of(node, length=-1):
    return node.queryText().getText(0, length)


def bus_has(name):
    """Whether the session bus has an owner for the name."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                          Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def announced_display(read_fd):
    """The display number Xvfb writes to -displayfd, read to the end of its line: Xvfb
    writes the newline on its own, and dies of a fatal error where the pipe has been closed
    after the number came and before the newline did."""
    announced = b""
    while not announced.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        announced += chunk
    os.close(read_fd)
    return announced.decode().strip()


def registry_answers():
    """True once the accessibility registry answers on the bus."""
    try:
        pyatspi.Registry.getDesktop(0).childCount
        return True
    except Exception:
        return False


class XServer:
    """An Xvfb on a display number of its own, and a connection that proves it answers.
    Another server starting at the same moment can take the number -displayfd offered;
    then this one is given up and another started."""

    def __init__(self, screen, extra=()):
        for attempt in range(5):
            read_fd, write_fd = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp",
                 *extra], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
            os.close(write_fd)
            number = announced_display(read_fd)
            self.name = ":" + number
            try:
                if number and self.process.poll() is None:
                    self.connection = display.Display(self.name)
                    return
            except Exception:
                pass
            self.process.kill()
            self.process.wait()
            time.sleep(0.2 * (attempt + 1))
        sys.exit("FAIL: no Xvfb could be started")

    def close(self):
        try:
            self.connection.close()
        except Exception:
            pass
        stop(self.process)


class Compositor:
    """A headless Weston with a socket of its own in the runtime dir."""

    def __init__(self, env):
        self.socket = "wayland-trefomat"
        path = os.path.join(env["XDG_RUNTIME_DIR"], self.socket)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
             "--idle-time=0", "--width=1024", "--height=768"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("Wayland compositor", lambda: self._answers(path))
        except BaseException:
            self.close()
            raise

    def _answers(self, path):
        if self.process.poll() is not None:
            sys.exit("FAIL: the Wayland compositor ended at start")
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(path)
            return True
        except OSError:
            return False
        finally:
            probe.close()

    def close(self):
        stop(self.process)


class SoundServer:
    """PipeWire with its PulseAudio server and a session manager, in the runtime dir, playing
    into a null sink whose monitor the test records from. Each part's messages go to a log
    in the folder given, and a part that ends ends the test with them."""

    SINK = "trefomat"

    def __init__(self, env, logs):
        self.env = env
        self.logs = logs
        self.processes = []
        self.programs = []
        try:
            self._start("pipewire")
            # The others connect to PipeWire once and end where it does not answer: its
            # socket is there a moment before it takes connections, and longer on a busy
            # machine.
            wait_for("PipeWire", lambda: self._running() and self._answers(
                ["pw-cli", "info", "0"]))
            # pactl, asking meanwhile whether the server is up, makes the folder of the
            # server's socket too; pipewire-pulse ends where the folder comes between its
            # look and its mkdir, so it is there before either starts.
            os.makedirs(os.path.join(env["XDG_RUNTIME_DIR"], "pulse"), mode=0o700,
                        exist_ok=True)
            self._start("wireplumber")
            self._start("pipewire-pulse")
            wait_for("sound server", lambda: self._running() and self._answers(["pactl", "info"]))
            self._pactl("load-module", "module-null-sink", f"sink_name={self.SINK}")
            wait_for("null sink", lambda: self._running() and self.SINK in self._pactl(
                "list", "short", "sinks").stdout)
            self._pactl("set-default-sink", self.SINK)
        except BaseException:
            self.close()
            raise

    def _start(self, program):
        with open(os.path.join(self.logs, program + ".log"), "w", encoding="utf-8") as log:
            self.processes.append(subprocess.Popen([program], env=self.env, stdout=log,
                                                   stderr=log))
        self.programs.append(program)

    def _running(self):
        for program, process in zip(self.programs, self.processes):
            Desktop._running(process, program, os.path.join(self.logs, program + ".log"))
        return True

    def _answers(self, command):
        try:
            return subprocess.run(command, env=self.env, capture_output=True,
                                  timeout=10).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _pactl(self, *arguments):
        return subprocess.run(["pactl", *arguments], env=self.env, capture_output=True, text=True)

    def record(self):
        return Recording(self.env, self.SINK + ".monitor")

    def close(self):
        for process in reversed(self.processes):
            stop(process)


class Recording:
    """What plays into the sink from now on, as 16-bit samples."""

    RATE = 48000

    def __init__(self, env, source):
        self.file = tempfile.NamedTemporaryFile(prefix="trefomat-sound-", suffix=".raw")
        self.process = subprocess.Popen(
            ["parec", "-d", source, "--raw", "--format=s16le", f"--rate={self.RATE}",
             "--channels=1", "--latency-msec=20"], env=env, stdout=self.file,
            stderr=subprocess.DEVNULL)
        # The recording has begun once the first samples, silent ones, have come.
        wait_for("recording", lambda: os.path.getsize(self.file.name) > 0)

    def loudest(self):
        with open(self.file.name, "rb") as raw:
            samples = array.array("h", raw.read())
        return max((abs(sample) for sample in samples), default=0)

    def seconds(self):
        return os.path.getsize(self.file.name) / 2 / self.RATE

    def close(self):
        stop(self.process)
        self.file.close()


class XRecording:
    """What the X server records through the RECORD extension of the clients and the range
    given, each piece the clients sent or were sent handed to got(category, data, display) on
    a thread of its own, from the moment the recording has begun; the display is what
    python-xlib parses the piece with."""

    def __init__(self, name, clients, got, core_requests=(0, 0), delivered_events=(0, 0)):
        self.control = display.Display(name)
        self.data = display.Display(name)
        self.begun = False
        self.got = got
        self.context = self.control.record_create_context(0, clients, [{
            "core_requests": core_requests, "core_replies": (0, 0),
            "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
            "delivered_events": delivered_events, "device_events": (0, 0),
            "errors": (0, 0), "client_started": False, "client_died": False}])
        # The context must exist on the server before the other connection enables it.
        self.control.sync()
        self.thread = threading.Thread(
            target=lambda: self.data.record_enable_context(self.context, self._got), daemon=True)
        self.thread.start()
        wait_for("the X recording", lambda: self.begun)

    def _got(self, reply):
        if reply.category == record.StartOfData:
            self.begun = True
        elif reply.category in (record.FromClient, record.FromServer):
            self.got(reply.category, reply.data, self.data.display)

    def close(self):
        self.control.record_disable_context(self.context)
        self.control.sync()
        self.thread.join(10)
        self.control.record_free_context(self.context)
        self.control.close()


class Keyboard:
    """Real key events, through XTEST, to whatever has the focus."""

    def __init__(self, connection):
        self.x = connection

    def _code(self, key):
        return self.x.keysym_to_keycode(XK.string_to_keysym(key))

    def down(self, key):
        xtest.fake_input(self.x, X.KeyPress, self._code(key))
        self.x.sync()

    def up(self, key):
        xtest.fake_input(self.x, X.KeyRelease, self._code(key))
        self.x.sync()

    def tap(self, *keys):
        """Presses the keys together, such as "Control_L", "a"; then lets them go."""
        for key in keys:
            self.down(key)
        for key in reversed(keys):
            self.up(key)

    def type(self, text):
        names = {"-": "minus", ",": "comma", ".": "period", " ": "space"}
        for character in text:
            self.tap(names.get(character, character))


class Screenshot:
    """What an X window shows, pixel by pixel, as the server has it."""

    def __init__(self, connection, window):
        geometry = window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        image = window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xffffffff)
        self.data = image.data
        self.stride = len(self.data) // self.height

    def pixel(self, x, y):
        """(red, green, blue) at the point, from the server's 32-bit BGRX pixels."""
        at = y * self.stride + x * 4
        blue, green, red = self.data[at:at + 3]
        return red, green, blue

    def __eq__(self, other):
        return self.data == other.data


def luminance(colour):
    """The relative luminance of an sRGB colour, as WCAG defines it."""
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    """WCAG's contrast ratio of two colours, from 1 to 21."""
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class Desktop:
    """display "x": an Xvfb, and a window manager where asked for; "wayland": a headless
    Weston and no X at all; "kwin-x11": an Xvfb managed by KWin, and "kwin-wayland": KWin's
    own compositor with its XWayland, each a Plasma desktop by its name, where the game
    chooses its platform itself. sound: a private sound server for the game to play into."""

    def __init__(self, screen="800x600x24", window_manager=False, xvfb=(), env=None,
                 display="x", sound=False):
        self.home = tempfile.mkdtemp(prefix="trefomat-desktop-")
        runtime_dir = os.path.join(self.home, "runtime")
        os.mkdir(runtime_dir, 0o700)
        self.env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                        LC_ALL="C.UTF-8", HOME=self.home, XDG_RUNTIME_DIR=runtime_dir,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        GSETTINGS_BACKEND="keyfile")
        for variable in ("QT_SCALE_FACTOR", "QT_XCB_NO_MITSHM", "DISPLAY", "WAYLAND_DISPLAY",
                         "QT_QPA_PLATFORM", "PULSE_SERVER"):
            self.env.pop(variable, None)
        self.x = self.compositor = self.sound = self.window_manager = self.bus = self.game = None
        self.kwin = None
        # A set-up that fails ends what it has started, and the test with what went wrong.
        try:
            self._set_up(screen, window_manager, xvfb, env, display, sound)
        except BaseException:
            self.close()
            raise

    def _set_up(self, screen, window_manager, xvfb, env, display, sound):
        if display == "x":
            self.x = XServer(screen, xvfb)
            self.display = self.x.name
            self.keyboard = Keyboard(self.x.connection)
            self.env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        elif display.startswith("kwin"):
            from kwin import HEIGHT, WIDTH, KWinWayland, KWinX11
            if display == "kwin-x11":
                self.x = XServer(f"{WIDTH}x{HEIGHT}x24", xvfb)
                self.kwin = KWinX11(self.x, self.env)
            else:
                self.kwin = KWinWayland(self.env)
            self.display = self.kwin.display
            self.env = dict(self.kwin.env, DISPLAY=self.display)
        else:
            self.compositor = Compositor(self.env)
            self.env["WAYLAND_DISPLAY"] = self.compositor.socket
        self.env.update(env or {})
        if sound:
            self.sound = SoundServer(self.env, self.home)
        if window_manager:
            started = os.path.join(self.home, "openbox-started")
            messages = os.path.join(self.home, "openbox.log")
            with open(messages, "w", encoding="utf-8") as log:
                self.window_manager = subprocess.Popen(
                    ["openbox", "--startup", f"touch {started}"], env=self.env,
                    stdout=subprocess.DEVNULL, stderr=log)
            wait_for("window manager", lambda: self._running(self.window_manager, "window manager",
                                                             messages) and os.path.exists(started))
        self.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    env=self.env)
        wait_for("accessibility bus", lambda: bus_has("org.a11y.Bus"))
        wait_for("accessibility registry", registry_answers)

    def settings(self, schema, **values):
        """Writes GSettings values where the keyfile backend reads them."""
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "keyfile"), "w", encoding="utf-8") as keyfile:
            keyfile.write(f"[{schema.replace('.', '/')}]\n")
            for key, value in values.items():
                keyfile.write(f"{key.replace('_', '-')}={value}\n")

    @staticmethod
    def _running(process, what, messages=None):
        """True while the process runs; a test whose desktop lost a part ends at once, with
        what the part said."""
        if process.poll() is None:
            return True
        said = ""
        if messages is not None:
            with open(messages, encoding="utf-8", errors="replace") as log:
                said = ": " + log.read().strip()
        sys.exit(f"FAIL: the {what} ended with status {process.returncode}{said}")

    def launch(self, game_path, env=None, arguments=(), seconds=30, stderr=None):
        self.game = subprocess.Popen([game_path, *arguments], env=dict(self.env, **(env or {})),
                                     stderr=stderr)
        self.app = wait_for("game on the bus", self._game_app, seconds)
        return self.app

    def start(self, game_path, env=None, arguments=(), stderr=None):
        self.launch(game_path, env, arguments, stderr=stderr)
        wait_for("Start box", lambda: self.box_ok("Start"))
        self.dismiss("Start")
        return wait_for("main window", self._shown_window)

    def box_ok(self, title):
        box = next((n for n in descendants(self.app) if named(n, title)
                    and not named(n, title, pyatspi.ROLE_PUSH_BUTTON)), None)
        return box and find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")

    def dismiss(self, title):
        """Presses OK on the box until it has gone: a press that comes before the box can
        take it is lost."""
        def gone():
            ok = self.box_ok(title)
            if ok is None:
                return True
            try:
                press(ok)
            except GLib.GError:
                pass
            deadline = time.monotonic() + 1
            while time.monotonic() < deadline:
                if self.box_ok(title) is None:
                    return True
                time.sleep(0.05)
            return None
        wait_for(f"dismissed {title} box", gone)

    def quit_with_konec_hry(self, window, what, box_seconds=30, seconds=30):
        """Presses "Konec hry" and OK on its goodbye box; fails the test unless the box came
        within box_seconds and the game then ended with 0 within seconds."""
        press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Konec hry"))
        wait_for(f"Konec box within {box_seconds} s", lambda: self.box_ok("Konec"),
                 seconds=box_seconds)
        self.dismiss("Konec")
        ends_with_zero(self.game, what, seconds)

    def _game_app(self):
        self._running(self.game, "game")
        return app_of(self.game.pid)

    def _shown_window(self):
        window = find(self.app, pyatspi.ROLE_FRAME, "Trefomat!")
        if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
        return None

    def on_root(self, window):
        """An X window's rectangle on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.x.connection.screen().root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def x_window(self, title):
        """The game's own X window with the title, below any frame around it."""
        def walk(window):
            try:
                if window.get_wm_name() == title:
                    return window
                children = window.query_tree().children
            except Exception:
                return None
            for child in children:
                found = walk(child)
                if found is not None:
                    return found
            return None
        return walk(self.x.connection.screen().root)

    def screenshot(self, window):
        return Screenshot(self.x.connection, window)

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        # A helper that does not end when asked is killed, so that a test's end cannot hang.
        for process in (self.bus, self.window_manager):
            if process is not None:
                stop(process)
        if self.kwin is not None:
            self.kwin.close()
        for part in (self.sound, self.compositor, self.x):
            if part is not None:
                part.close()
        shutil.rmtree(self.home, ignore_errors=True)
