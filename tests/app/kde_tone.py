#!/usr/bin/python3
"""The real program on a KDE Plasma desktop, left to choose its platform itself, with a sound
server of the test's own:
  kwin-x11      kwin_x11 on an Xvfb: the game runs on X;
  kwin-wayland  KWin's own compositor, which frames its clients' windows itself, with its
                XWayland answering too: the game runs natively on Wayland, under the
                application id of its desktop entry.
On both a guess sounds the alert through the sound server, as Plasma sounds an
application's, with Plasma's settings as they come; once Plasma's alert for applications is
set to no sound, a guess is silent. On X the guess rings the X server's bell only where
Plasma's visual bell is set, which KWin flashes, and then sounds the alert as well.
Run inside dbus-run-session. Usage: kde_tone.py GAME kwin-x11|kwin-wayland
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from Xlib.ext import record  # noqa: E402
from desktopsession import HEARD, Desktop, XRecording, sound_of_a_guess, wait_for  # noqa: E402

game_path, mode = sys.argv[1], sys.argv[2]
APP_ID = "org.example.Trefomat"
SILENCE_SECONDS = 3


def start(desktop, requests):
    """The game's window, with the game's requests to any Wayland compositor in the log."""
    with open(requests, "w", encoding="utf-8") as log:
        return desktop.start(game_path, env={"WAYLAND_DEBUG": "client"}, stderr=log)


class BellRequests:
    """How many Bell requests the X server has had from any client, through the RECORD
    extension, from the moment the recording has begun."""

    BELL = 104

    def __init__(self, name):
        self.count = 0
        self.recording = XRecording(name, [record.AllClients], self._got,
                                    core_requests=(self.BELL, self.BELL))

    def _got(self, category, data, _):
        if category == record.FromClient and data[0] == self.BELL:
            self.count += 1

    def close(self):
        self.recording.close()


def heard_guess(desktop, window, how):
    """Fails the test unless a guess sounded the alert."""
    loudest, after = sound_of_a_guess(desktop, window, wait_seconds=10)
    if loudest < HEARD:
        sys.exit(f"FAIL: on {mode} {how} a guess made no sound (loudest sample {loudest})")
    print(f"PASS: on {mode} {how} a guess sounded the alert: heard {after:.2f} s after the "
          f"press, loudest sample {loudest}")


def check_platform(requests):
    with open(requests, encoding="utf-8", errors="replace") as log:
        said = log.read()
    # libwayland writes an object as xdg_toplevel@23, from 1.23 on as xdg_toplevel#23.
    toplevels = re.findall(r"xdg_toplevel[@#]\d+\.set_app_id\(\"([^\"]*)\"\)", said)
    if mode == "kwin-wayland":
        if not toplevels or set(toplevels) != {APP_ID}:
            sys.exit(f"FAIL: on KWin's Wayland the game's toplevels have the ids {toplevels}, "
                     f"not native Wayland's {APP_ID}")
        print(f"PASS: with KWin's Wayland and its XWayland both answering, the game runs "
              f"natively on Wayland as {APP_ID}")
    else:
        if toplevels:
            sys.exit(f"FAIL: on kwin_x11 the game made Wayland toplevels {toplevels}")
        print("PASS: on kwin_x11 the game runs on X")


desktop = Desktop(display=mode, sound=True)
try:
    requests = os.path.join(desktop.home, "wayland-requests.log")
    window = start(desktop, requests)
    check_platform(requests)
    bells = BellRequests(desktop.display) if mode == "kwin-x11" else None
    heard_guess(desktop, window, "with Plasma's settings as they come")
    # The game rings the X bell before it plays the sound, so a bell would be in by now.
    if bells and bells.count:
        sys.exit(f"FAIL: on {mode} with no visual bell set a guess rang the X bell "
                 f"{bells.count} times")
    desktop.quit_with_konec_hry(window, "Konec hry")

    config = desktop.env["XDG_CONFIG_HOME"]
    os.makedirs(config, exist_ok=True)
    if bells:
        # As Plasma's accessibility settings write the visual bell turned on.
        with open(os.path.join(config, "kaccessrc"), "w", encoding="utf-8") as rc:
            rc.write("[Bell]\nVisibleBell=true\n")
        window = start(desktop, requests)
        heard_guess(desktop, window, "with the visual bell set")
        wait_for("X bell from the guess", lambda: bells.count > 0)
        print("PASS: with the visual bell set the guess rang the X bell as well")
        desktop.quit_with_konec_hry(window, "Konec hry with the visual bell set")
        os.unlink(os.path.join(config, "kaccessrc"))
        bells.close()

    # As Plasma's notification settings write the alert for applications set to no sound.
    with open(os.path.join(config, "plasma_workspace.notifyrc"), "w", encoding="utf-8") as rc:
        rc.write("[Event/beep]\nAction=Popup\n")
    window = start(desktop, requests)
    loudest, _ = sound_of_a_guess(desktop, window, wait_seconds=SILENCE_SECONDS)
    if loudest >= HEARD:
        sys.exit(f"FAIL: with Plasma's alert set to no sound a guess still sounded "
                 f"(loudest sample {loudest})")
    print(f"PASS: with Plasma's alert set to no sound a guess was silent for {SILENCE_SECONDS} s")
    desktop.quit_with_konec_hry(window, "Konec hry")
finally:
    desktop.close()
