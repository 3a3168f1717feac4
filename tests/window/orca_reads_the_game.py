#!/usr/bin/python3
"""A blind player's round, played on the keyboard under Orca, the screen reader, with what
Orca says logged: every answer, the same answer again, the win and a new round's question
are spoken right after the press, once each and alone, without a role word; Orca's read
status bar gives the latest answer, and Where Am I the focused control; the win is spoken
once and whole, under Orca 43 before the focus move it brings about is read; the entry is
read with its whole text; flat review finds the clock; the clock is never spoken unasked;
and the role words are the locale's. Real key events through XTEST under the test's own
Xvfb and window manager.
Run inside dbus-run-session. Usage: orca_reads_the_game.py GAME LOCALE
"""
import locale
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402
from orca.orca_platform import version as orca_version  # noqa: E402
from desktopsession import (ENTRY, Desktop, descendants, find, stop, text_of,  # noqa: E402
                            wait_for)

game_path, language = sys.argv[1], sys.argv[2]
# Of the two Orcas whose ways the test knows, 43 and 48, the one this Orca is or follows.
ORCA = 48 if int(orca_version.split(".")[0]) >= 48 else 43
CLOCK = re.compile(r"\b\d{1,2}:\d\d:\d\d\b")
# What Orca says for Space as it goes down, in English and in Czech.
SPACE_ECHO = ("space", "mezera")
# A player who reads the Start box before dismissing it: the clock ticks meanwhile.
READING_THE_START_BOX = 1.2
# What Orca calls a button, the status bar and a box, in the locale the player reads in. The
# words are the accessibility library's role names: Debian 12's, beside Orca 43, and Debian
# 13's, beside Orca 48, which call two roles "button" and "status bar" and have no Czech for
# the latter.
ROLE_WORDS = {
    (43, "C.UTF-8"): {"button": "push button", "status bar": "statusbar", "box": "alert"},
    (43, "cs_CZ.UTF-8"): {"button": "tlačítko", "status bar": "stavová-lišta",
                          "box": "upozornění"},
    (48, "C.UTF-8"): {"button": "button", "status bar": "status bar", "box": "alert"},
    (48, "cs_CZ.UTF-8"): {"button": "tlačítko", "status bar": "status bar", "box": "upozornění"},
}[(ORCA, language)]


class SpeechRecord:
    """How each Orca writes an utterance into the log orca_speech.py keeps.
    Orca 43, to its "speech" logger: SPEECH OUTPUT: 'text', and " voice=NAME" for a voice
    other than the default or the voice's settings in braces for a key; further lines of the
    text as they are.
    Orca 48, to its debug log: HH:MM:SS.ffffff - SPEECH OUTPUT: 'text' VOICE, VOICE None
    or the voice's settings in braces, alone or in a list; further lines of the text
    indented by 18 blanks."""

    def __init__(self, orca):
        if orca == 48:
            self.record = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - SPEECH OUTPUT: '(?P<text>.*?)' "
                                     r"(None|\{[^\n]*\}|\[[^\n]*\])\n(?! {18})", re.M | re.S)
            self.indented = re.compile(r"\n {18}")
        else:
            self.record = re.compile(r"^SPEECH OUTPUT: '(?P<text>.*?)'( voice=\w+| \{[^\n]*\})?\n"
                                     r"(?=SPEECH OUTPUT: '|\Z)", re.M | re.S)
            self.indented = re.compile(r"(?!)")


SPEECH_RECORD = SpeechRecord(ORCA)


class Speech:
    """What Orca said, utterance by utterance, from its log."""

    def __init__(self, path, orca, idle_path):
        self.path = path
        self.orca = orca
        self.idle_path = idle_path
        self.mark()

    def all(self):
        try:
            with open(self.path, encoding="utf-8") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        # A record still being written is left for the next look.
        return [SPEECH_RECORD.indented.sub("\n", record.group("text"))
                for record in SPEECH_RECORD.record.finditer(text)]

    def mark(self):
        self.since = len(self.all())

    def new(self):
        return self.all()[self.since:]

    def wait_said(self, what, said, seconds=30):
        """The first utterance since the mark for which said() holds."""
        try:
            return wait_for(f"Orca to say {what}", lambda: next(
                (line for line in self.new() if said(line)), None), seconds)
        except SystemExit as failure:
            sys.exit(f"{failure}; Orca said {self.new()}")

    def command(self, what, press, said):
        """What Orca says to one of its commands. Orca answers a key while the game's toolkit
        holds it back, for a tenth of a second: a key that finds Orca busy with earlier events
        goes on to the game unheard. So the key waits until Orca has handled them all."""
        self.orca_idle()
        self.mark()
        press()
        return self.wait_said(what, said)

    def orca_idle(self):
        """Once Orca has handled every event that has reached it."""
        def idle_reports():
            try:
                with open(self.idle_path, encoding="utf-8") as idle:
                    return len(idle.readlines())
            except FileNotFoundError:
                return 0
        before = idle_reports()
        self.orca.send_signal(signal.SIGUSR1)
        wait_for("Orca to have handled every event", lambda: idle_reports() > before or None)


def ask_for_the_status_bar(desktop, speech, answer, said):
    """Read status bar (the first press reads the title) gives the status bar and the answer
    alone; Where Am I, the focused button; each named by the locale's role word. The two
    presses follow each other at once, as a double press must: both reach Orca before the
    title it reads for the first."""
    speech.command("the status bar", lambda: orca_key(desktop, "KP_Enter", presses=2),
                   lambda line: answer in line)
    lines = speech.new()
    at = next(i for i, line in enumerate(lines) if answer in line)
    if at == 0 or not alone(ROLE_WORDS["status bar"])(lines[at - 1]) or not alone(answer)(lines[at]):
        sys.exit(f"FAIL: read status bar gave {lines}")
    said["status bar"] = " ".join(lines[at - 1:at + 1])
    print(f"PASS: read status bar gives the answer: {said['status bar']!r}")
    said["where am I"] = speech.command("where the focus is", lambda: tap(desktop, "KP_Enter"),
                                        lambda line: "Zkus" in line)
    if not said["where am I"].startswith(f"Zkus {ROLE_WORDS['button']}"):
        sys.exit(f"FAIL: Where Am I gave {said['where am I']!r}; Orca said {speech.new()}")
    print(f"PASS: Where Am I names the focused button: {said['where am I']!r}")


def tap(desktop, *keys):
    desktop.keyboard.tap(*keys)


def review(desktop, speech, key, before):
    """A flat review key; the line Orca reads for it."""
    return speech.command(f"a line for {key} after {before}", lambda: tap(desktop, key),
                          lambda line: True)


def has_focus(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except GLib.GError:
        return False


def focused(window):
    """The focused control, or None while the focus is between two of them."""
    return next((n for n in descendants(window) if has_focus(n)), None)


def focus_moved_from(window, current):
    now = focused(window)
    return now is not None and now.name != current.name


def focus_to(desktop, speech, window, name, key="Tab", role=pyatspi.ROLE_PUSH_BUTTON):
    """Tabs to the control, one key at a time, each once the focus has moved; then waits,
    as a player does, until Orca has said where the focus is: Orca, running behind, passes
    over the focus events that a later one overtakes."""
    target = find(window, role, name) if role else next(n for n in descendants(window)
                                                        if n.name == name)
    speech.mark()
    for presses in range(8):
        current = wait_for("a focused control", lambda: focused(window))
        if current.name == target.name:
            if presses:
                speech.wait_said(f"the focus on {name}", lambda line: line.startswith(name))
            return target
        tap(desktop, key)
        wait_for(f"the focus to move on towards {name}", lambda: focus_moved_from(window, current))
    sys.exit(f"FAIL: the focus never reached {name}")


def alone(text):
    """Whether a line is the text alone, with at most the full stop Orca ends it with."""
    return lambda line: line in (text, text + ".")


def press_space(desktop, speech):
    """Space on the focused button, let go once Orca has echoed it. A button acts as Space
    is let go. Orca hears a key from the X server on a path of its own, and presents a key
    that finds the focus moved by taking its own focus there without a word: a key let go at
    once could reach Orca after the focus move the button brings about, and Orca would then
    pass over that focus event."""
    desktop.keyboard.down("space")
    speech.wait_said("the echo of Space", lambda line: line.strip().rstrip(".") in SPACE_ECHO)
    desktop.keyboard.up("space")


def press_and_hear(desktop, speech, window, status, what):
    """Space on the focused button; the answer that comes of it, once Orca has said it."""
    before = status.name
    speech.mark()
    press_space(desktop, speech)
    answer = wait_for("the answer", lambda: status.name if status.name != before or what == "again" else None)
    speech.wait_said(f"the answer {answer!r}", lambda line: answer in line)
    return answer, check_alone(speech, answer)


def check_alone(speech, text):
    """The line Orca said the text in; fails where it said more with it."""
    line = next(line for line in speech.new() if text in line)
    if not alone(text)(line):
        sys.exit(f"FAIL: Orca said {line!r} for {text!r}")
    return line


def orca_key(desktop, key, presses=1):
    """The key pressed with Orca's modifier held, as often as asked."""
    desktop.keyboard.down("Insert")
    for _ in range(presses):
        tap(desktop, key)
    desktop.keyboard.up("Insert")


# Without the locale Orca falls back to English role words, which no Czech player hears.
try:
    locale.setlocale(locale.LC_ALL, language)
except locale.Error:
    sys.exit(f"FAIL: the machine has no locale {language}; scripts/setup generates it")

desktop = Desktop(window_manager=True,
                  env={"SPEECHD_CMD": "/nonexistent", "GSETTINGS_BACKEND": "memory",
                       "LC_ALL": language, "LANG": language})
log = os.path.join(desktop.home, "speech.log")
idle = os.path.join(desktop.home, "orca-idle.log")
orca_errors = open(os.path.join(desktop.home, "orca-errors.log"), "w+", encoding="utf-8")
orca = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "orca_speech.py"), log, idle],
                        env=desktop.env, stdout=subprocess.DEVNULL, stderr=orca_errors)
speech = Speech(log, orca, idle)
said = {}
try:
    try:
        wait_for(f"Orca {orca_version} to start", lambda: speech.all() or None, 60)
    except SystemExit as failure:
        orca_errors.seek(0)
        sys.exit(f"{failure}; it wrote:\n{orca_errors.read()[-3000:]}")
    speech.mark()
    desktop.launch(game_path)
    speech.wait_said("the Start box", lambda line: "Tuto hru pro Vaše potěšení vyrobil" in line)
    time.sleep(READING_THE_START_BOX)
    # Not Return, which closes the box as it goes down, racing Orca's hearing of it.
    speech.mark()
    press_space(desktop, speech)
    window = wait_for("main window", desktop._shown_window)
    said["focus at start"] = speech.wait_said("the entry", lambda line: ENTRY in line)
    status = find(window, pyatspi.ROLE_LABEL, "Jaké je to číslo ?")
    entry = next(n for n in descendants(window) if n.name == ENTRY)

    # Flat review reads the window as it stands when the review begins, and past its last
    # line there is nothing to say: the clock must show the time by then, which it does from
    # its first tick after the window is shown.
    wait_for("the clock on the bus", lambda: any(
        CLOCK.search(node.name or "") for node in descendants(window)))
    # Flat review, line by line down from the entry's, reaches the clock's line; each key
    # once Orca has read the line of the one before.
    lines = [review(desktop, speech, "KP_Up", [])]
    for _ in range(3):
        if CLOCK.search(lines[-1]):
            break
        lines.append(review(desktop, speech, "KP_Prior", lines))
    line = lines[-1]
    if not CLOCK.search(line):
        sys.exit(f"FAIL: flat review down from the entry's line read {lines}")
    said["flat review"] = line
    print(f"PASS: flat review reads the clock: {said['flat review']!r}")

    focus_to(desktop, speech, window, "Nová hra")
    speech.mark()
    press_space(desktop, speech)
    speech.wait_said("the new round", lambda line: "Jaké je to číslo ?" in line)
    said["new round"] = check_alone(speech, "Jaké je to číslo ?")
    print(f"PASS: a new round is announced: {said['new round']!r}")

    low, high, attempts, repeated = 0, 99, 0, False
    zkus = find(window, pyatspi.ROLE_PUSH_BUTTON, "Zkus")
    while True:
        # Out of range first, which never wins, so that a round always has an answer to
        # hear before the win.
        guess = (low + high) // 2 if attempts else 100
        focus_to(desktop, speech, window, ENTRY, key="Tab", role=None)
        tap(desktop, "Control_L", "a")
        desktop.keyboard.type(str(guess))
        wait_for(f"{guess} in the entry", lambda: text_of(entry) == str(guess))
        focus_to(desktop, speech, window, "Zkus")
        answer, line = press_and_hear(desktop, speech, window, status, "new")
        attempts += 1
        if "answer" not in said and not answer.startswith("Vítězství"):
            said["answer"] = line
            ask_for_the_status_bar(desktop, speech, answer, said)
        if not repeated and not answer.startswith("Vítězství"):
            again, again_line = press_and_hear(desktop, speech, window, status, "again")
            attempts += 1
            repeated = True
            said["same answer again"] = again_line
            print(f"PASS: the same answer again is spoken again: {again_line!r}")
        if answer.startswith("Vítězství"):
            break
        if answer.endswith("zkuste přidat !"):
            low = guess + 1
        elif answer.endswith("zkuste ubrat !"):
            high = guess - 1
        elif answer != f"Číslo {guess} je mimo rozsah !":
            sys.exit(f"FAIL: the guess {guess} was answered {answer!r}")
    print(f"PASS: every answer is spoken after its press, alone: {said['answer']!r}")

    # The win disables Zkus and the focus moves to the entry, after the win is announced.
    # Orca 43 speaks the win whole, then where the focus went. Orca 48 takes focus events out
    # of its queue before all others: where both events are waiting, as they mostly are, it
    # reads the focused entry and then speaks the win, last and whole; where it has taken
    # the announcement before the focus event has come, the win comes first.
    wait_for("the focus in the entry", lambda: entry.getState().contains(pyatspi.STATE_FOCUSED))
    speech.wait_said("the win", lambda line: answer in line)
    speech.wait_said("the entry after the win", lambda line: ENTRY in line)
    # Time for a second win to be spoken, should it come.
    time.sleep(0.5)
    after_win = speech.new()
    win_lines = [i for i, line in enumerate(after_win) if answer in line]
    entry_lines = [i for i, line in enumerate(after_win) if ENTRY in line]
    if len(win_lines) != 1 or not entry_lines:
        sys.exit(f"FAIL: after the win Orca said {after_win}")
    if ORCA == 43 and entry_lines[0] < win_lines[0]:
        sys.exit(f"FAIL: after the win Orca {ORCA} said {after_win}")
    said["win"] = check_alone(speech, answer)
    print(f"PASS: the win is spoken once and alone, "
          f"{'before' if win_lines[0] < entry_lines[0] else 'after'} the focused entry: "
          f"{after_win}")
    entry_read = after_win[min(win_lines[0], entry_lines[0]):]
    whole = [line for line in entry_read if str(guess) in line and "Vítězství" not in line]
    if not whole:
        sys.exit(f"FAIL: the entry was read without its whole text {guess}: {after_win}")
    print(f"PASS: the entry is read with its whole text: {whole}")

    focus_to(desktop, speech, window, "Konec hry")
    speech.mark()
    press_space(desktop, speech)
    wait_for("Konec box", lambda: desktop.box_ok("Konec"))
    said["box"] = speech.wait_said("the Konec box", lambda line: line.startswith(ROLE_WORDS["box"])
                                   and "Konec" in line)
    speech.wait_said("the Konec box's text", lambda line: "tým Trefomat !" in line)
    print(f"PASS: the box is read with the locale's role word: {said['box']!r}")
    tap(desktop, "Return")
    if desktop.game.wait(timeout=10) != 0:
        sys.exit("FAIL: the game did not end with 0")

    spoken = speech.all()
    unasked_clock = [line for line in spoken if CLOCK.search(line) and line != said["flat review"]]
    if unasked_clock:
        sys.exit(f"FAIL: the clock was spoken unasked: {unasked_clock}")
    print("PASS: the clock was spoken only in flat review")
    print("Orca said, in order:")
    for line in spoken:
        print("   ", line.replace("\n", " / "))
finally:
    stop(orca)
    desktop.close()
