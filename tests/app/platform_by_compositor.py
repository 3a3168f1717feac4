#!/usr/bin/python3
"""The platform the real program chooses for itself, by what the Wayland compositor beside
the X server offers and the desktop it names: a table of cases. The compositor is one of the
test's own that offers the interfaces a case names and nothing more, so a game that takes
Wayland cannot run on it; which platform the game took is seen from where it goes: its Start
box on the test's Xvfb for X, a connection to the compositor that does more than list what
is offered for Wayland.
Run inside dbus-run-session. Usage: platform_by_compositor.py GAME
"""
import os
import socket
import struct
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from desktopsession import Desktop, wait_for  # noqa: E402

game_path = sys.argv[1]

# GNOME's mutter places dialogs over their window (xdg-dialog) from 48 on, and Qt 6.8 draws
# Adwaita's frame for GNOME, but there the boxes stand off the window's centre: X it stays.
GNOME_FRAMED = "x"
SSD = "zxdg_decoration_manager_v1"
KDE_SSD = "org_kde_kwin_server_decoration_manager"
DIALOG = "xdg_wm_dialog_v1"
PLAIN = ["wl_compositor", "wl_shm", "xdg_wm_base", "wl_seat", "wl_output"]

# What is offered besides the plain interfaces, XDG_CURRENT_DESKTOP (None: unset), whether
# the X server answers, and the platform the game takes; then what the player asked for.
CASES = [
    ("nothing more, no desktop", [], None, True, "x"),
    ("nothing more, KDE", [], "KDE", True, "x"),
    ("xdg-decoration, no desktop", [SSD], None, True, "wayland"),
    ("xdg-decoration, GNOME", [SSD], "GNOME", True, "wayland"),
    ("KDE's server decoration, KDE", [KDE_SSD], "KDE", True, "wayland"),
    ("both decorations, KDE", [SSD, KDE_SSD], "KDE", True, "wayland"),
    ("xdg-dialog, GNOME", [DIALOG], "GNOME", True, GNOME_FRAMED),
    ("xdg-dialog, ubuntu:GNOME", [DIALOG], "ubuntu:GNOME", True, GNOME_FRAMED),
    ("xdg-dialog, GNOME named second of three", [DIALOG], "Budgie:GNOME:Other", True,
     GNOME_FRAMED),
    ("xdg-dialog, KDE", [DIALOG], "KDE", True, "x"),
    ("xdg-dialog, no desktop", [DIALOG], None, True, "x"),
    ("xdg-dialog, an empty desktop name", [DIALOG], "", True, "x"),
    ("nothing more, no X server", [], "GNOME", False, "wayland"),
    ("KDE's server decoration, X asked for in QT_QPA_PLATFORM", [KDE_SSD], "KDE", True, "x",
     {"QT_QPA_PLATFORM": "xcb"}, []),
    ("xdg-decoration, X asked for by -platform", [SSD], "KDE", True, "x", {},
     ["-platform", "xcb"]),
]


def message(target, opcode, payload):
    return struct.pack("<II", target, ((8 + len(payload)) << 16) | opcode) + payload


def uint(value):
    return struct.pack("<I", value)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


class Compositor:
    """Lists the interfaces given to whoever asks for the registry and answers every sync;
    nothing else. Counts the clients that asked for more than that one look."""

    def __init__(self, path, interfaces):
        self.interfaces = interfaces
        self.clients_beyond_a_look = 0
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(8)
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._answer, args=(client,), daemon=True).start()

    def _answer(self, client):
        buffer, requests = b"", 0
        with client:
            while True:
                try:
                    data = client.recv(4096)
                except OSError:
                    return
                if not data:
                    return
                buffer += data
                while len(buffer) >= 8:
                    target, word = struct.unpack("<II", buffer[:8])
                    size, opcode = word >> 16, word & 0xffff
                    if size < 8 or len(buffer) < size:
                        break
                    body, buffer = buffer[8:size], buffer[size:]
                    requests += 1
                    # A look is the registry asked for and one round trip.
                    if requests == 3:
                        self.clients_beyond_a_look += 1
                    self._reply(client, target, opcode, body)

    def _reply(self, client, target, opcode, body):
        try:
            if target == 1 and opcode == 1:  # wl_display.get_registry
                (registry,) = struct.unpack("<I", body[:4])
                for name, interface in enumerate(self.interfaces, 1):
                    client.sendall(message(registry, 0,
                                           uint(name) + string(interface) + uint(1)))
            elif target == 1 and opcode == 0:  # wl_display.sync: done, then delete_id
                (callback,) = struct.unpack("<I", body[:4])
                client.sendall(message(callback, 0, uint(0)) + message(1, 1, uint(callback)))
        except OSError:
            pass

    def close(self):
        self.server.close()


def chosen(desktop, offered, name, x_answers, asked=None, arguments=()):
    path = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "wayland-offering")
    if os.path.exists(path):
        os.remove(path)
    compositor = Compositor(path, PLAIN + offered)
    env = dict(desktop.env, WAYLAND_DISPLAY="wayland-offering")
    env.pop("QT_QPA_PLATFORM")
    env.pop("XDG_CURRENT_DESKTOP", None)
    if name is not None:
        env["XDG_CURRENT_DESKTOP"] = name
    if not x_answers:
        env["DISPLAY"] = ":99999"
    env.update(asked or {})
    game = subprocess.Popen([game_path, *arguments], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        def went():
            if compositor.clients_beyond_a_look:
                return "wayland"
            if desktop.x_window("Start") is not None:
                return "x"
            if game.poll() is not None:
                return f"nowhere, ended with {game.returncode}"
            return None
        return wait_for("the game on a platform", went)
    finally:
        if game.poll() is None:
            game.kill()
        game.wait()
        compositor.close()


desktop = Desktop()
try:
    for what, offered, name, x_answers, expected, *asked in CASES:
        platform = chosen(desktop, offered, name, x_answers, *asked)
        if platform != expected:
            sys.exit(f"FAIL: {what}: the game took {platform}, not {expected}")
        print(f"PASS: {what}: the game took {platform}")
finally:
    desktop.close()
