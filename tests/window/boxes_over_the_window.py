#!/usr/bin/python3
"""The game's boxes belong to its window on a real desktop: every box after the Start box is
transient for the window and stands centred over it, the goodbye box too, whichever way the
game is ended. Run inside dbus-run-session.

Usage: boxes_over_the_window.py GAME MODE
  openbox        an Xvfb with openbox: every box's WM_TRANSIENT_FOR, each way of ending,
                 and the shortcuts, which act as their buttons and not while a box is open
  mutter-x       a headless mutter with XWayland, the game on X: where the help box and the
                 goodbye box after the close box stand against the window, and nothing in
                 mutter's log about an invalid transient
  mutter-wayland the same mutter, the game on native Wayland, seen through mutter's screen
                 cast and driven through the accessibility bus and mutter's remote desktop:
                 the help box and the goodbye box after the compositor's close are the
                 window's children and stand whole on the screen; where the compositor
                 offers xdg_wm_dialog_v1 they are its modal dialogs and stand centred over
                 it, elsewhere where they stand against the window is said
  kwin-x11       kwin_x11 on an Xvfb of the test's own, and
  kwin-xwayland  KWin's own Wayland compositor on a virtual output, the game on its
                 XWayland: over several runs the Start box and the window stand centred on
                 the screen's available area, frames included, the help box and the
                 goodbye box after the close box over the window
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from Xlib import X, XK, Xatom, display, protocol  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
import gi  # noqa: E402

gi.require_version("Gio", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from desktopsession import (Desktop, app_of, descendants, ends_with_zero, find,  # noqa: E402
                            named, press, registry_answers, stop, wait_for)

game_path, mode = sys.argv[1], sys.argv[2]
# How far a box's centre may lie from the window's: a frame's odd pixel either way.
CENTRED_WITHIN = 3
# And where a Wayland compositor centres a dialog over the window: the window's title bar
# lies between the two.
DIALOG_CENTRED_WITHIN = 8


class GameOnX:
    """The game's top-level windows on an X server, as the window manager sees them, and
    real key events to whichever of them has the focus."""

    def __init__(self, name, env, game_path):
        if "XAUTHORITY" in env:
            os.environ["XAUTHORITY"] = env["XAUTHORITY"]
        self.x = wait_for("connection to the X server", lambda: self._connect(name))
        self.root = self.x.screen().root
        self.pid_atom = self.x.intern_atom("_NET_WM_PID")
        self.transient_atom = self.x.intern_atom("WM_TRANSIENT_FOR")
        self.name_atom = self.x.intern_atom("_NET_WM_NAME")
        self.utf8_atom = self.x.intern_atom("UTF8_STRING")
        self.process = subprocess.Popen([game_path], env=env)

    @staticmethod
    def _connect(name):
        try:
            return display.Display(name)
        except Exception:
            return None

    def title(self, window):
        """The title as the window manager reads it, in UTF-8: WM_NAME holds only Latin-1."""
        name = window.get_full_property(self.name_atom, self.utf8_atom)
        return name.value.decode() if name is not None else window.get_wm_name()

    def windows(self):
        """Title to client window, of the game's windows that are on the screen."""
        found = {}

        def walk(window):
            try:
                pid = window.get_full_property(self.pid_atom, X.AnyPropertyType)
                if pid is not None and pid.value[0] == self.process.pid:
                    if window.get_attributes().map_state == X.IsViewable:
                        found[self.title(window)] = window
                    return
                children = window.query_tree().children
            except Exception:
                return
            for child in children:
                walk(child)
        walk(self.root)
        return found

    def running(self):
        if self.process.poll() is not None:
            sys.exit(f"FAIL: the game ended with {self.process.returncode}")
        return True

    def shown(self, title):
        """The window with the title once it is on the screen and has the focus."""
        def focused():
            self.running()
            window = self.windows().get(title)
            if window is None:
                return None
            focus = self.x.get_input_focus().focus
            return window if focus != X.NONE and getattr(focus, "id", None) == window.id else None
        return wait_for(f"{title} on the screen with the focus", focused)

    def gone(self, title):
        wait_for(f"{title} gone", lambda: self.running() and title not in self.windows())

    def new_box(self, known):
        """A window of the game's that has come on the screen, with the focus."""
        def appeared():
            self.running()
            fresh = [title for title in self.windows() if title not in known]
            return fresh[0] if fresh else None
        title = wait_for("a box", appeared)
        return title, self.shown(title)

    def _code(self, key):
        """The key's code in the server's keymap as it is now: XWayland's is set by the
        compositor after the first clients may have connected."""
        first = self.x.display.info.min_keycode
        count = self.x.display.info.max_keycode - first + 1
        keysym = XK.string_to_keysym(key)
        for offset, keysyms in enumerate(self.x.get_keyboard_mapping(first, count)):
            if keysym in keysyms[:2]:
                return first + offset
        sys.exit(f"FAIL: no key for {key}")

    def tap(self, *keys):
        codes = [self._code(key) for key in keys]
        for code in codes:
            xtest.fake_input(self.x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def tap_once(self, keys, to, what, done):
        """Taps the keys once the window titled to has the focus, and waits until done()
        gives something. Once. A key tapped again where the first is slow to show would act
        twice: Alt+F4 would close the goodbye box it opened, and mutter, seeing the later
        key, would keep the focus from the box the first one opened."""
        self.shown(to)
        self.tap(*keys)
        return wait_for(what, done)

    def open_box(self, keys, title):
        """Opens the box with the keys; gives it once it has the focus."""
        self.tap_once(keys, "Trefomat!", f"{title} opened", lambda: self.windows().get(title))
        return self.shown(title)

    def dismiss(self, title):
        self.tap_once(("Return",), title, f"{title} dismissed",
                      lambda: title not in self.windows())
        self.shown("Trefomat!")

    def transient_for(self, window):
        value = window.get_full_property(self.transient_atom, X.AnyPropertyType)
        return None if value is None else value.value[0]

    def frame(self, window):
        """The window's frame on the screen as the player sees it: the window grown by the
        frame the window manager says it draws around it, where it says one; that leaves out
        the invisible borders the frame windows of mutter 48 have for resizing, and takes in
        the frames KWin 6 draws on XWayland outside any X window. Otherwise the ancestor the
        window manager put the window in."""
        extents = window.get_full_property(self.x.intern_atom("_NET_FRAME_EXTENTS"),
                                           X.AnyPropertyType)
        if extents is not None and len(extents.value) == 4:
            left, right, top, bottom = extents.value
            geometry = window.get_geometry()
            origin = window.translate_coords(self.root, 0, 0)
            return (-origin.x - left, -origin.y - top, geometry.width + left + right,
                    geometry.height + top + bottom)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                break
            window = parent
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def close_box(self, window):
        """The close box, as the window manager is asked for it by a pager: with a time
        stamp, which a window manager wants before it closes a window."""
        message = protocol.event.ClientMessage(
            window=window, client_type=self.x.intern_atom("_NET_CLOSE_WINDOW"),
            data=(32, [self.server_time(), 2, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask
                             | X.SubstructureNotifyMask)
        self.x.sync()

    def server_time(self):
        probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                        event_mask=X.PropertyChangeMask)
        probe.change_property(self.x.intern_atom("TREFOMAT_TIME"), Xatom.STRING, 8, b"t")
        self.x.flush()
        while True:
            event = self.x.next_event()
            if event.type == X.PropertyNotify and event.window.id == probe.id:
                probe.destroy()
                return event.time

    def ended(self, what):
        ends_with_zero(self.process, what)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()


def centre(frame):
    x, y, width, height = frame
    return (x + width / 2, y + height / 2)


def check_centred(what, box, window, required=True, within=CENTRED_WITHIN):
    (bx, by), (wx, wy) = centre(box), centre(window)
    print(f"{what}: box frame {box}, window frame {window}, centre off by "
          f"{bx - wx:+.1f}, {by - wy:+.1f}")
    if required and (abs(bx - wx) > within or abs(by - wy) > within):
        sys.exit(f"FAIL: {what}: the box does not stand centred over the window")


def centred_quietly(box, around):
    (bx, by), (ax, ay) = centre(box), centre(around)
    return abs(bx - ax) <= CENTRED_WITHIN and abs(by - ay) <= CENTRED_WITHIN


def check_transient(game, what, box, window):
    owner = game.transient_for(box)
    if owner != window.id:
        sys.exit(f"FAIL: {what}: WM_TRANSIENT_FOR is {owner and hex(owner)}, "
                 f"not the window {hex(window.id)}")


def past_start(game):
    """Dismisses the Start box, which stands alone, centred on the screen; gives the
    window."""
    start = game.shown("Start")
    if game.transient_for(start) is not None:
        sys.exit(f"FAIL: the Start box is transient for {hex(game.transient_for(start))}")
    screen = game.root.get_geometry()
    # Once the frame is known, the box moves to stand centred; where it never does, the
    # failure says where it stood.
    try:
        wait_for("the Start box centred", lambda: centred_quietly(
            game.frame(start), (0, 0, screen.width, screen.height)))
    except SystemExit:
        pass
    check_centred("Start, on the screen", game.frame(start), (0, 0, screen.width, screen.height))
    game.dismiss("Start")
    return game.shown("Trefomat!")


def says_goodbye(game, way, window):
    """Checks the goodbye box that the way of ending opened; dismisses it, and the game
    ends."""
    goodbye = game.shown("Konec")
    check_transient(game, f"goodbye after {way}", goodbye, window)
    check_centred(f"goodbye after {way}", game.frame(goodbye), game.frame(window))
    game.tap_once(("Return",), "Konec", "the game's end", lambda: game.process.poll() is not None)
    game.ended(way)


def openbox():
    desktop = Desktop(screen="1024x768x24", window_manager=True)
    games = []

    def new_game():
        game = GameOnX(desktop.display, desktop.env, game_path)
        games.append(game)
        return game, past_start(game)

    def press_button(game, name):
        app = wait_for("game on the accessibility bus", lambda: desktop_app(game))
        press(wait_for(f"button {name}", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name)))

    try:
        game, window = new_game()
        help_box = game.open_box(("F1",), "Nápověda")
        check_transient(game, "help", help_box, window)
        check_centred("help", game.frame(help_box), game.frame(window))
        # While a box is open no shortcut acts: not Ctrl+Q, nor F1 again. Ctrl+N after the
        # box starts a round, although "Zkus" was disabled; once it has, the keys before
        # it have been dealt with.
        game.tap("Control_L", "q")
        game.tap("F1")
        game.dismiss("Nápověda")
        game.tap_once(("Control_L", "n"), "Trefomat!", "a round begun by Ctrl+N",
                       lambda: round_begun(game))
        if set(game.windows()) != {"Trefomat!"}:
            sys.exit(f"FAIL: a shortcut acted while a box was open: {sorted(game.windows())}")
        print("PASS: F1 opens help; no shortcut acts while a box is open; Ctrl+N starts a "
              "round while Zkus is disabled")

        press_button(game, "About")
        titles = []
        for _ in range(5):
            title, box = game.new_box({"Trefomat!"} | set(titles))
            check_transient(game, f"About box {title}", box, window)
            titles.append(title)
            game.tap_once(("Return",), title, f"{title} dismissed",
                          lambda: title not in game.windows())
        game.shown("Trefomat!")
        print(f"PASS: the five About boxes are transient for the window: {titles}")

        def goodbye(game):
            return game.windows().get("Konec")

        def shortcut(*keys):
            return lambda game, window: game.tap_once(keys, "Trefomat!", "goodbye",
                                                      lambda: goodbye(game))

        ways = [("Konec hry", lambda game, window: press_button(game, "Konec hry")),
                ("Ctrl+Q", shortcut("Control_L", "q")),
                ("Ctrl+W", shortcut("Control_L", "w")),
                ("the close box", lambda game, window: game.close_box(window)),
                ("Alt+F4", shortcut("Alt_L", "F4"))]
        for number, (way, end) in enumerate(ways):
            if number > 0:
                game, window = new_game()
            end(game, window)
            says_goodbye(game, way, window)
            print(f"PASS: {way}: the goodbye box is transient for the window and centred "
                  "over it, then the game ended with 0")
    finally:
        for game in games:
            game.close()
        desktop.close()


def round_begun(game):
    """Whether "Zkus" takes guesses, through the accessibility bus."""
    app = desktop_app(game)
    zkus = app and find(app, pyatspi.ROLE_PUSH_BUTTON, "Zkus")
    return zkus is not None and zkus.getState().contains(pyatspi.STATE_ENABLED)


def desktop_app(game):
    """The game on the accessibility bus."""
    return app_of(game.process.pid)


class Mutter:
    """A headless mutter on a virtual monitor, with XWayland, its own runtime dir, and a
    system bus of its own with no services to start, where it looks for logind."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="trefomat-mutter-")
        runtime_dir = os.path.join(self.home, "runtime")
        os.mkdir(runtime_dir, 0o700)
        system_bus = os.path.join(self.home, "system-bus")
        config = os.path.join(self.home, "system-bus.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(f"""<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={system_bus}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime_dir,
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={system_bus}", LC_ALL="C.UTF-8",
                        GSETTINGS_BACKEND="memory")
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                         "XAUTHORITY"):
            self.env.pop(variable, None)
        self.processes = []
        self.bus = self._start(["dbus-daemon", "--nofork", f"--config-file={config}"])
        wait_for("system bus", lambda: self._alive(self.bus, "system bus")
                 and os.path.exists(system_bus))
        self.log_path = os.path.join(self.home, "mutter.log")
        self.socket = "wayland-trefomat"
        with open(self.log_path, "w", encoding="utf-8") as log:
            self.mutter = self._start(["mutter", "--headless", "--wayland", "--virtual-monitor",
                                       "1280x800", f"--wayland-display={self.socket}"],
                                      stdout=log, stderr=log)
        self.display = wait_for("XWayland display", self._x_display)
        self.xauthority = wait_for("XWayland authority", lambda: next(iter(glob.glob(
            os.path.join(runtime_dir, ".mutter-Xwaylandauth.*"))), None))
        wait_for("Wayland socket", lambda: os.path.exists(os.path.join(runtime_dir,
                                                                       self.socket)))

    def for_wayland(self):
        """PipeWire with its session manager, which mutter's screen cast streams into, and
        an accessibility bus to drive the game through."""
        self._start(["pipewire"])
        wait_for("PipeWire", lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"],
                                                                 "pipewire-0")))
        self._start(["wireplumber"])
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("accessibility registry", registry_answers)

    def _start(self, command, **streams):
        streams.setdefault("stdout", subprocess.DEVNULL)
        streams.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env, **streams)
        self.processes.append(process)
        return process

    @staticmethod
    def _alive(process, what):
        if process.poll() is not None:
            sys.exit(f"FAIL: the {what} ended with {process.returncode}")
        return True

    def _x_display(self):
        self._alive(self.mutter, "compositor")
        found = re.search(r"Using public X11 display (:\d+)", self.log())
        return found and found.group(1)

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                stop(process)
        shutil.rmtree(self.home, ignore_errors=True)


def call(bus, name, path, interface, method, arguments=None):
    reply = bus.call_sync(name, path, interface, method, arguments, None,
                          Gio.DBusCallFlags.NONE, 10000, None)
    return reply.unpack() if reply is not None else ()


class ScreenCast:
    """The monitor as mutter's screen cast streams it; a picture is one frame of it."""

    WIDTH, HEIGHT = 1280, 800

    def __init__(self, mutter):
        self.mutter = mutter
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        name = "org.gnome.Mutter.ScreenCast"
        (session,) = call(self.bus, name, "/org/gnome/Mutter/ScreenCast", name, "CreateSession",
                          GLib.Variant("(a{sv})", ({},)))
        (stream,) = call(self.bus, name, session, name + ".Session", "RecordMonitor",
                         GLib.Variant("(sa{sv})", ("", {})))
        nodes = []
        self.bus.signal_subscribe(name, name + ".Stream", "PipeWireStreamAdded", stream, None,
                                  Gio.DBusSignalFlags.NONE,
                                  lambda *signal: nodes.append(signal[5].unpack()[0]))
        call(self.bus, name, session, name + ".Session", "Start")
        context = GLib.MainContext.default()

        def streamed():
            context.iteration(False)
            return nodes[0] if nodes else None
        self.node = wait_for("screen cast stream", streamed)
        self.path = os.path.join(mutter.home, "frame.rgb")

    def picture(self):
        if os.path.exists(self.path):
            os.remove(self.path)
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.node}",
                        "num-buffers=1", "!", "videoconvert", "!", "video/x-raw,format=RGB", "!",
                        "filesink", f"location={self.path}"], env=self.mutter.env, timeout=60,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(self.path, "rb") as frame:
            return Screen(frame.read(), self.WIDTH, self.HEIGHT)


class Screen:
    """One frame of the monitor, three bytes a pixel."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def window_frame(self):
        """The frame round the green of the game's window: outwards from the green, the
        first pixel of mutter's dark blue backdrop on each side."""
        green = [(x, y) for y in range(0, self.height, 2) for x in range(0, self.width, 2)
                 if self.at(x, y) == (0, 192, 0)]
        if not green:
            return None
        xs, ys = [x for x, _ in green], [y for _, y in green]
        middle_x, middle_y = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

        def edge(x, y, dx, dy):
            while 0 <= x + dx < self.width and 0 <= y + dy < self.height \
                    and not self.backdrop(x + dx, y + dy):
                x, y = x + dx, y + dy
            return x, y
        left, top = edge(min(xs), middle_y, -1, 0)[0], edge(middle_x, min(ys), 0, -1)[1]
        right, bottom = edge(max(xs), middle_y, 1, 0)[0], edge(middle_x, max(ys), 0, 1)[1]
        return left, top, right - left + 1, bottom - top + 1

    def backdrop(self, x, y):
        red, green, blue = self.at(x, y)
        return blue > red + 25 and max(red, green, blue) < 160

    def changed_rectangle(self, before):
        """The rectangle of what has come over the screen since before: the rows and then
        the columns within them where most pixels changed, which leaves out the few a
        window's title or clock changes beside it."""
        def changed(x, y):
            return max(abs(a - b) for a, b in zip(self.at(x, y), before.at(x, y))) > 24
        rows = [sum(changed(x, y) for x in range(0, self.width, 2))
                for y in range(self.height)]
        most = max(rows)
        if most == 0:
            return None
        box_rows = [y for y, count in enumerate(rows) if count >= most / 2]
        top, bottom = box_rows[0], box_rows[-1]
        columns = [sum(changed(x, y) for y in range(top, bottom + 1, 2))
                   for x in range(self.width)]
        most = max(columns)
        box_columns = [x for x, count in enumerate(columns) if count >= most / 2]
        left, right = box_columns[0], box_columns[-1]
        return left, top, right - left + 1, bottom - top + 1


class RemoteKeyboard:
    """Keys pressed through mutter's remote desktop, as the compositor's own input."""

    NAME = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        (self.session,) = call(self.bus, self.NAME, "/org/gnome/Mutter/RemoteDesktop", self.NAME,
                               "CreateSession")
        call(self.bus, self.NAME, self.session, self.NAME + ".Session", "Start")

    def tap(self, *keysyms):
        for keysym, pressed in [(k, True) for k in keysyms] + [(k, False) for k in
                                                                reversed(keysyms)]:
            call(self.bus, self.NAME, self.session, self.NAME + ".Session",
                 "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))


def settled(what, find):
    """What find gives from two pictures in a row alike, once the compositor has drawn."""
    last = [None]

    def twice():
        found = find()
        same = found is not None and found == last[0]
        last[0] = found
        return found if same else None
    return wait_for(what, twice, seconds=60)


def check_log(mutter):
    invalid = [line for line in mutter.log().splitlines() if "transient" in line.lower()]
    if invalid:
        sys.exit("FAIL: mutter logged about transients:\n" + "\n".join(invalid))
    print("PASS: nothing logged about an invalid transient")


def help_then_the_close_box(game, window):
    """The help box over the window, then the goodbye box after the window manager's close
    box; the game ends."""
    help_box = game.open_box(("F1",), "Nápověda")
    check_transient(game, "help", help_box, window)
    check_centred("help", game.frame(help_box), game.frame(window))
    game.dismiss("Nápověda")
    game.close_box(window)
    says_goodbye(game, "the close box", window)


def mutter_x():
    mutter = Mutter()
    game = None
    try:
        env = dict(mutter.env, DISPLAY=mutter.display, XAUTHORITY=mutter.xauthority,
                   QT_QPA_PLATFORM="xcb")
        game = GameOnX(mutter.display, env, game_path)
        window = past_start(game)
        help_then_the_close_box(game, window)
        check_log(mutter)
    finally:
        if game is not None:
            game.close()
        mutter.close()


def mutter_wayland():
    mutter = Mutter()
    game = None
    try:
        mutter.for_wayland()
        cast = ScreenCast(mutter)
        keyboard = RemoteKeyboard()
        env = dict(mutter.env, WAYLAND_DISPLAY=mutter.socket, QT_QPA_PLATFORM="wayland",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        # The game's requests to the compositor, which say which toplevel is whose child.
        env["WAYLAND_DEBUG"] = "1"
        protocol_log = os.path.join(mutter.home, "wayland-requests.log")
        with open(protocol_log, "w", encoding="utf-8") as requests:
            game = subprocess.Popen([game_path], env=env, stderr=requests)
        app = wait_for("game on the accessibility bus", lambda: app_of(game.pid))

        def box_ok(title):
            box = next((n for n in descendants(app) if named(n, title)
                        and not named(n, title, pyatspi.ROLE_PUSH_BUTTON)), None)
            return box and find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")

        def window_showing():
            window = find(app, pyatspi.ROLE_FRAME, "Trefomat!")
            return window if window is not None and window.getState().contains(
                pyatspi.STATE_ACTIVE) else None

        def over_the_window(what, window_alone):
            """Where the box stands that has come over the window since the picture of it
            alone."""
            frame = window_alone.window_frame()
            box = settled(f"{what} drawn", lambda: cast.picture().changed_rectangle(window_alone))
            # Required where the compositor offers xdg_wm_dialog_v1, as mutter 48 does, by
            # which Qt makes each box a modal dialog of the window: mutter centres the box
            # over the window, the window's title bar between the two in its measure.
            # Elsewhere only said: mutter 43 centres a box over its window only where it
            # knows the box for a dialog, by X's window type or by GTK's own shell protocol,
            # which Qt does not speak; a Wayland toplevel with a parent it places as any
            # new window, where one first fits.
            if offers_dialogs(protocol_log):
                check_centred(what, box, frame, within=DIALOG_CENTRED_WITHIN)
            else:
                check_centred(what, box, frame, required=False)
            x, y, width, height = box
            if x < 0 or y < 0 or x + width > cast.WIDTH or y + height > cast.HEIGHT:
                sys.exit(f"FAIL: {what}: the box does not stand whole on the screen")

        press(wait_for("Start box", lambda: box_ok("Start")))
        window = wait_for("active main window", window_showing)
        alone = settled("the window drawn alone", lambda: cast.picture().window_frame())
        window_alone = cast.picture()
        press(find(window, pyatspi.ROLE_PUSH_BUTTON, "Nápověda"))
        wait_for("help box", lambda: box_ok("Nápověda"))
        over_the_window("help", window_alone)
        press(box_ok("Nápověda"))
        wait_for("window active again", window_showing)
        settled("the window alone again", lambda: cast.picture().window_frame() == alone or None)
        window_alone = cast.picture()
        # The compositor's own close for the window: Alt+F4, as its close box asks.
        keyboard.tap(0xffe9, 0xffc1)
        wait_for("goodbye box", lambda: box_ok("Konec"))
        over_the_window("goodbye after the compositor's close", window_alone)
        press(box_ok("Konec"))
        code = game.wait(timeout=30)
        if code != 0:
            sys.exit(f"FAIL: the game ended with {code}")
        check_parents(protocol_log)
        check_log(mutter)
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait()
        mutter.close()


# How libwayland's debug log names an object: interface@id up to 1.22, interface#id from 1.23.
def wayland_object(interface):
    return interface + r"[@#](\d+)"


def requests_made(protocol_log):
    """Each request the game made, in order: the object's interface and id, the request and
    its arguments."""
    made = re.compile(r"-> (\w+)[@#](\d+)\.(\w+)\((.*)\)")
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            found = made.search(line)
            if found is not None:
                yield found.groups()


def offers_dialogs(protocol_log):
    """Whether the compositor offered the game xdg_wm_dialog_v1, by which a toplevel is
    made a dialog of its parent, modal or not, for the compositor to place over it."""
    offer = re.compile(wayland_object("wl_registry") + r'\.global\(\d+, "xdg_wm_dialog_v1"')
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        return any(offer.search(line) for line in log)


def toplevels(protocol_log):
    """Each toplevel the game made, in order: its title, the toplevel it asked to be the
    child of, by the ids the protocol gave them while they lived, and whether it asked to be
    a modal dialog."""
    alive, made, dialogs = {}, [], {}
    for interface, number, request, arguments in requests_made(protocol_log):
        if interface == "xdg_wm_dialog_v1" and request == "get_xdg_dialog":
            dialog = re.search(wayland_object("xdg_dialog_v1"), arguments)
            toplevel = re.search(wayland_object("xdg_toplevel"), arguments)
            if dialog and toplevel:
                dialogs[dialog.group(1)] = alive[toplevel.group(1)]
        elif interface == "xdg_dialog_v1" and number in dialogs:
            if request in ("set_modal", "unset_modal"):
                dialogs[number]["modal"] = request == "set_modal"
        elif interface == "xdg_toplevel":
            toplevel = alive.setdefault(number, {"id": number, "title": None, "parent": None,
                                                 "modal": False})
            if request == "set_title":
                toplevel["title"] = arguments.strip('"')
            elif request == "set_parent":
                parent = re.search(wayland_object("xdg_toplevel"), arguments)
                toplevel["parent"] = parent and parent.group(1)
            elif request == "destroy":
                made.append(alive.pop(number))
    return made + list(alive.values())


def check_parents(protocol_log):
    """Every box after the Start box the window's child; where the compositor offers
    dialogs, a modal one."""
    made = toplevels(protocol_log)
    window = next((t for t in made if t["title"] == "Trefomat!"), None)
    if window is None:
        sys.exit("FAIL: the game asked for no toplevel titled Trefomat!")
    dialogs = offers_dialogs(protocol_log)
    for toplevel in made:
        alone = toplevel["title"] in ("Start", "Trefomat!")
        expected = None if alone else window["id"]
        print(f"toplevel {toplevel['title']}: parent {toplevel['parent']}, "
              f"modal dialog {toplevel['modal']}")
        if toplevel["parent"] != expected:
            sys.exit(f"FAIL: the toplevel {toplevel['title']} has the parent "
                     f"{toplevel['parent']}, not {expected}")
        if dialogs and toplevel["modal"] == alone:
            sys.exit(f"FAIL: the toplevel {toplevel['title']} is "
                     f"{'a' if alone else 'no'} modal dialog")
    print("PASS: on native Wayland every box after the Start box is the window's child"
          + (", and a modal dialog of it" if dialogs else ""))


def window_centred(game, window):
    """The window's frame centred on the available area the window manager gives, or on the
    screen where it gives none, as KWin does not."""
    area = game.root.get_full_property(game.x.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
    screen = game.root.get_geometry()
    workarea = tuple(area.value[:4]) if area else (0, 0, screen.width, screen.height)
    try:
        wait_for("the window centred", lambda: centred_quietly(game.frame(window), workarea))
    except SystemExit:
        pass
    check_centred("the window, on the available area", game.frame(window), workarea)


def kwin(on_wayland):
    """Several games, each to its window, where the race of the frame would show; the last
    one on through its boxes."""
    from kwin import HEIGHT, WIDTH, KWinWayland, KWinX11
    from desktopsession import XServer
    x_server = manager = game = None
    try:
        if on_wayland:
            manager = KWinWayland()
        else:
            x_server = XServer(f"{WIDTH}x{HEIGHT}x24")
            manager = KWinX11(x_server)
        env = dict(manager.env, DISPLAY=manager.display, QT_QPA_PLATFORM="xcb")
        for run in range(KWIN_RUNS):
            game = GameOnX(manager.display, env, game_path)
            window = past_start(game)
            window_centred(game, window)
            if run + 1 < KWIN_RUNS:
                game.close()
        print(f"PASS: in {KWIN_RUNS} runs the Start box and the window stood centred")
        help_then_the_close_box(game, window)
    finally:
        if game is not None:
            game.close()
        if manager is not None:
            manager.close()
        if x_server is not None:
            x_server.close()


# Runs of the Start box and the window under KWin, each its own game: the frame is written
# at a time of KWin's own, which is what a run must not depend on.
KWIN_RUNS = 5

if mode == "openbox":
    openbox()
elif mode == "mutter-x":
    mutter_x()
elif mode == "mutter-wayland":
    mutter_wayland()
elif mode in ("kwin-x11", "kwin-xwayland"):
    kwin(mode == "kwin-xwayland")
else:
    sys.exit(f"unknown mode {mode}")
