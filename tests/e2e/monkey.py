"""A seeded monkey test of the real Quorin program.

Thousands of random real key strokes and clicks (xdotool) go into the running
program: all boxes, both buttons, the material list and the Help menu. Message
boxes and the About window are closed as they appear, after some random
typing of their own. The program must never die, hang or leave a window that
will not close; afterwards the material list must still hold the table's
entries in table order, and the window must still work out .300 x 8 mm of
quartz as 2.04.

    run_e2e.sh path/to/quorin monkey.py

Environment: MONKEY_SEED (default: a fresh random seed), MONKEY_ACTIONS
(default 3000). The seed is printed first; the same seed gives the same
stream of actions. What it cannot fix is timing: the moment a dialog is
noticed (and so where its closing keys fall between the actions) depends on
the machine, so a replay follows the same path but not always to the key.

The About window's links would start a mail program and a browser: a fake
xdg-open, first in PATH, only writes the URL it gets into the artifacts.
"""

import collections
import os
import random
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi

from desktop import (ABOUT_CAPTION, CAPTION, MATERIAL_COUNT, ROLE_ALERT, ROLE_DIALOG, ROLE_FRAME,
                     ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_TEXT, START_TEXTS, CaseFailure, Desktop,
                     HarnessError, MainWindow, Terminated, expect, has_state, report_failure,
                     text_of, walk)

DEFAULT_ACTIONS = 3000

KEY_DELAY_MS = 5
# Pauses written into the xdotool chain after an action that maps a window, so
# that the next action meets the popup rather than racing it.
POPUP_PAUSE = "0.1"
# A window that opened is closed within this many tries; a try that did not
# close it is followed by another way, the last ones by a click on its button.
CLOSE_TRIES = 6
CLOSE_WAIT = 0.5
RECENT = 40


class MonkeyFailure(Exception):
    """The program died, hung or kept a window open."""

    def __init__(self, message, crashed=False):
        super().__init__(message)
        self.crashed = crashed


def list_entries(window):
    """The material box's list entries as the program shows them, in order."""
    return [item.name for item in window.material_list]


def allow_core_dumps():
    """Lets the program leave a core dump (where the system writes them to
    the working folder), for crash_backtrace."""
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def crash_backtrace(program, folder, frames=16):
    """The crashed thread's stack, read by gdb from a core dump in `folder`;
    the core is removed, being large. None when there is no core or no gdb."""
    cores = [os.path.join(folder, name) for name in os.listdir(folder)
             if name == "core" or name.startswith("core.")]
    try:
        gdb = shutil.which("gdb")
        if not cores or not gdb:
            return None
        done = subprocess.run([gdb, "-batch", "-nx", "-ex", f"bt {frames}", program, cores[0]],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=120)
        frames_seen = [line for line in done.stdout.splitlines() if line.startswith("#")]
        # gdb shows the crashing frame once on loading the core and again in bt.
        return [line for i, line in enumerate(frames_seen) if i == 0 or line != frames_seen[i - 1]]
    except subprocess.TimeoutExpired:
        return None
    finally:
        for core in cores:
            os.remove(core)


def install_fake_opener(folder, log_path):
    """Puts a logging xdg-open (and the browser names Qt falls back to) first
    in PATH, for this process and everything started after it."""
    os.makedirs(folder, exist_ok=True)
    script = f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{log_path}"\nexit 0\n'
    for name in ("xdg-open", "xdg-email", "x-www-browser", "sensible-browser", "firefox",
                 "google-chrome", "mozilla", "opera"):
        path = os.path.join(folder, name)
        with open(path, "w") as out:
            out.write(script)
        os.chmod(path, stat.S_IRWXU)
    os.environ["PATH"] = folder + os.pathsep + os.environ.get("PATH", "")
    os.environ["BROWSER"] = os.environ["DEFAULT_BROWSER"] = os.path.join(folder, "xdg-open")


# ----- the action stream ---------------------------------------------------------

DIGITS = [str(d) for d in range(10)]
LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]
KEY_NAMES = {".": "period", "-": "minus", " ": "space", ",": "comma", "/": "slash",
             "+": "plus", "\n": "Return"}


def key_name(char):
    if char in KEY_NAMES:
        return KEY_NAMES[char]
    if char.isupper():
        return "shift+" + char.lower()
    return char


class Chain:
    """One xdotool command line: key strokes, pointer moves, clicks and pauses,
    run in order by a single xdotool process."""

    def __init__(self):
        self.args = []
        self.keys = 0
        self.pause = 0.0
        self._in_keys = False

    def key(self, *names):
        if not self._in_keys:
            self.args += ["key", "--delay", str(KEY_DELAY_MS)]
            self._in_keys = True
        self.args += names
        self.keys += len(names)

    def text(self, text):
        self.key(*(key_name(char) for char in text))

    def click(self, x, y, button=1, repeat=1):
        self._in_keys = False
        self.args += ["mousemove", str(x), str(y), "click", "--delay", "40" if repeat > 1 else "0",
                      "--repeat", str(repeat), str(button)]
        self.pause += 0.04 * (repeat - 1)

    def sleep(self, seconds):
        self._in_keys = False
        self.args += ["sleep", seconds]
        self.pause += float(seconds)

    def timeout(self):
        return 5 + self.pause + self.keys * KEY_DELAY_MS * 3 / 1000

    def __bool__(self):
        return bool(self.args)


def point_in(rng, box, margin=2):
    x, y, width, height = box
    return (x + rng.randint(min(margin, width // 2), max(width - 1 - margin, width // 2)),
            y + rng.randint(min(margin, height // 2), max(height - 1 - margin, height // 2)))


class Layout:
    """Screen places of the main window's controls, read once through AT-SPI.

    The window does not move during the run, so fixed places serve; the
    popups (the material list, the Help menu) are opened once to find where
    they appear.
    """

    def __init__(self, desk, window):
        self.desk = desk
        ext = desk.extents
        self.boxes = {"VolFactor": ext(window.volume), "Width": ext(window.width),
                      "Material": ext(window.material_edit), "Result": ext(window.result)}
        self.calculate = ext(window.calculate)
        self.clear_form = ext(window.clear_form)
        x, y, width, height = ext(window.material)
        edit_right = self.boxes["Material"][0] + self.boxes["Material"][2]
        self.arrow = (edit_right, y, x + width - edit_right, height)
        # The client area: the main window's child beside the menu bar.
        self.window = ext(desk.frame)
        self.client = ext(next(child for child in desk.frame
                               if child.getRole() == pyatspi.ROLE_FILLER))
        self.labels = [ext(node) for node in desk.find_all(role=ROLE_LABEL)]
        self.labels.append(ext(desk.find(role=pyatspi.ROLE_IMAGE)))
        help_item = desk.find("Help", pyatspi.ROLE_MENU_ITEM)
        self.help = ext(help_item)
        self.about_item = self._popup_place(
            lambda: desk.xdotool("mousemove", *map(str, _centre(self.help)), "click", "1"),
            lambda: desk.find("About", pyatspi.ROLE_MENU_ITEM, root=help_item))
        self.list = self._popup_place(
            lambda: desk.xdotool("mousemove", *map(str, _centre(self.arrow)), "click", "1"),
            lambda: window.material_list)

    def _popup_place(self, open_popup, node):
        open_popup()

        def placed():
            found = node()
            box = self.desk.extents(found)
            return box if has_state(found, pyatspi.STATE_SHOWING) and box[2] > 0 else None

        box = self.desk.wait(placed, "a popup to show")
        self.desk.key("Escape")
        self.desk.wait(lambda: not has_state(node(), pyatspi.STATE_SHOWING),
                       "the popup to close")
        return box


def _centre(box):
    x, y, width, height = box
    return x + width // 2, y + height // 2


class Actions:
    """The weighted random actions. Each adds itself to a chain and returns a
    short description for the log; the flag says whether it may open a
    window of the program's own (a message or the About window)."""

    def __init__(self, rng, layout, material_names):
        self.rng = rng
        self.layout = layout
        self.material_names = material_names
        # Set when a click may have gone past the main window onto the bare
        # desktop (a list entry's place while the list was closed), where it
        # takes the focus from the program.
        self.left_window = False
        table = [
            (14, self.digit, False), (4, lambda c: self.keys(c, "period"), False),
            (3, lambda c: self.keys(c, "minus"), False), (2, lambda c: self.keys(c, "space"), False),
            (8, self.letter, False), (1.5, self.capital, False), (1, self.punctuation, False),
            (5, lambda c: self.keys(c, "BackSpace"), False),
            (3, lambda c: self.keys(c, "Delete"), False), (4, self.arrow_key, False),
            (2, self.home_end, False), (2, self.shift_move, False), (3, self.up_down, False),
            (0.5, self.page, False), (5, lambda c: self.keys(c, "Tab"), False),
            (2.5, lambda c: self.keys(c, "shift+Tab"), False),
            (2.5, lambda c: self.keys(c, "Return"), True),
            (2, lambda c: self.keys(c, "Escape"), False), (5, self.control_key, False),
            (1, lambda c: self.keys(c, "shift+Insert"), False),
            (0.5, lambda c: self.keys(c, "ctrl+Insert"), False),
            (0.5, lambda c: self.keys(c, "shift+Delete"), False),
            (1.5, self.open_list_by_key, False), (3, self.material_prefix, False),
            (2, self.gravity_text, False), (0.3, self.long_number, False),
            (10, self.click_box, False), (2, self.click_arrow, False),
            (1.5, self.choose_by_click, False), (2, self.click_clear_form, False),
            (2.5, self.click_calculate, True), (1, self.click_elsewhere, False),
            (1, self.double_click_box, False), (1, self.right_click_box, False),
            (0.5, self.middle_click_box, False), (0.5, self.click_help, False),
            (0.5, self.about_by_clicks, True), (0.5, self.about_by_keys, True),
            (0.3, lambda c: self.keys(c, "alt+h"), False), (1, self.space_on_button, True),
        ]
        self.weights = [weight for weight, _, _ in table]
        self.functions = [(function, opens) for _, function, opens in table]

    def next(self, chain):
        function, opens = self.rng.choices(self.functions, self.weights)[0]
        return function(chain), opens

    # keys
    def keys(self, chain, *names):
        chain.key(*names)
        return " ".join(names)

    def digit(self, chain):
        return self.keys(chain, self.rng.choice(DIGITS))

    def letter(self, chain):
        return self.keys(chain, self.rng.choice(LETTERS))

    def capital(self, chain):
        return self.keys(chain, "shift+" + self.rng.choice(LETTERS))

    def punctuation(self, chain):
        return self.keys(chain, self.rng.choice(["comma", "slash", "plus", "parenleft",
                                                 "parenright", "apostrophe", "e"]))

    def arrow_key(self, chain):
        return self.keys(chain, self.rng.choice(["Left", "Right"]))

    def home_end(self, chain):
        return self.keys(chain, self.rng.choice(["Home", "End"]))

    def shift_move(self, chain):
        return self.keys(chain, "shift+" + self.rng.choice(["Left", "Right", "Home", "End"]))

    def up_down(self, chain):
        return self.keys(chain, self.rng.choice(["Up", "Down"]))

    def page(self, chain):
        return self.keys(chain, self.rng.choice(["Page_Up", "Page_Down"]))

    def control_key(self, chain):
        return self.keys(chain, "ctrl+" + self.rng.choice("acvxz"))

    def open_list_by_key(self, chain):
        name = self.keys(chain, self.rng.choice(["F4", "alt+Down"]))
        chain.sleep(POPUP_PAUSE)
        return name

    def material_prefix(self, chain):
        name = self.rng.choice(self.material_names)
        text = name[:self.rng.randint(1, min(6, len(name)))]
        chain.text(text)
        return f"type {text!r}"

    def gravity_text(self, chain):
        rng = self.rng
        number = lambda: rng.choice(["", "0", "2", "3.5", "2.66", ".5", "10", "99999"])
        text = rng.choice([number(), number() + "-" + number(), number() + " - " + number(),
                           "-" + number(), number() + "--" + number()])
        chain.text(text or ".")
        return f"type {text or '.'!r}"

    def long_number(self, chain):
        text = "".join(self.rng.choice(DIGITS) for _ in range(self.rng.randint(100, 330)))
        chain.text(text)
        return f"type {len(text)} digits"

    def space_on_button(self, chain):
        # Space presses a focused button; on a box it is just a character.
        return self.keys(chain, "space")

    # clicks
    def click_box(self, chain):
        name = self.rng.choice(list(self.layout.boxes))
        chain.click(*point_in(self.rng, self.layout.boxes[name]))
        return f"click {name}"

    def double_click_box(self, chain):
        name = self.rng.choice(list(self.layout.boxes))
        chain.click(*point_in(self.rng, self.layout.boxes[name]), repeat=2)
        return f"double-click {name}"

    def right_click_box(self, chain):
        # The boxes' own context menu: the keys and clicks that follow may
        # choose its entries (Paste and Delete bypass the key rules).
        name = self.rng.choice(list(self.layout.boxes))
        chain.click(*point_in(self.rng, self.layout.boxes[name]), button=3)
        chain.sleep(POPUP_PAUSE)
        return f"right-click {name}"

    def middle_click_box(self, chain):
        # X11's paste of the primary selection, past the key rules.
        name = self.rng.choice(list(self.layout.boxes))
        chain.click(*point_in(self.rng, self.layout.boxes[name]), button=2)
        return f"middle-click {name}"

    def click_arrow(self, chain):
        chain.click(*point_in(self.rng, self.layout.arrow))
        chain.sleep(POPUP_PAUSE)
        return "click material arrow"

    def choose_by_click(self, chain):
        chain.click(*point_in(self.rng, self.layout.arrow))
        chain.sleep(POPUP_PAUSE)
        x, y = point_in(self.rng, self.layout.list)
        wheel = ""
        if self.rng.random() < 0.3:
            # Scroll the list by the wheel first.
            button, turns = self.rng.choice([4, 5]), self.rng.randint(1, 6)
            chain.click(x, y, button=button, repeat=turns)
            wheel = f" after {turns} wheel turns {'up' if button == 4 else 'down'}"
        chain.click(x, y)
        wx, wy, width, height = self.layout.window
        if not (wx <= x < wx + width and wy <= y < wy + height):
            self.left_window = True
        return "choose from the list by clicks" + wheel

    def click_calculate(self, chain):
        chain.click(*point_in(self.rng, self.layout.calculate))
        return "click Calculate"

    def click_clear_form(self, chain):
        chain.click(*point_in(self.rng, self.layout.clear_form))
        return "click Clear Form"

    def click_elsewhere(self, chain):
        box = self.rng.choice(self.layout.labels + [self.layout.client])
        chain.click(*point_in(self.rng, box, margin=0))
        return "click a label or the background"

    def click_help(self, chain):
        chain.click(*point_in(self.rng, self.layout.help))
        chain.sleep(POPUP_PAUSE)
        return "click Help"

    def about_by_clicks(self, chain):
        chain.click(*point_in(self.rng, self.layout.help))
        chain.sleep(POPUP_PAUSE)
        chain.click(*point_in(self.rng, self.layout.about_item))
        return "Help > About by clicks"

    def about_by_keys(self, chain):
        chain.key("alt+h")
        chain.sleep(POPUP_PAUSE)
        chain.key("a")
        return "Help > About by alt+h a"


# ----- the run ---------------------------------------------------------------------

def keep_one_desktop(desk):
    """openbox switches virtual desktops on a wheel turn over the bare
    desktop, and a click meant for the material list's popup lands there when
    the popup is closed: the program's windows would then leave the screen.
    With one desktop there is nowhere to switch to."""
    desk.xdotool("set_num_desktops", "1")
    desk.wait(lambda: desk.run(["xdotool", "get_num_desktops"], check=False).strip() == "1",
              "openbox to keep one desktop")


def map_state(desk, window_id):
    """xwininfo's map state of a window: IsViewable, IsUnMapped, ..."""
    out = desk.run(["xwininfo", "-id", str(window_id)], check=False)
    found = re.search(r"Map State:\s*(\S+)", out)
    return found.group(1) if found else "unknown"


class Monkey:
    """Sends the actions in batches, one xdotool process each; after every
    batch checks that the program lives and answers, and closes whatever
    window it opened."""

    def __init__(self, desk, seed, count, material_names):
        self.desk = desk
        self.count = count
        self.rng = random.Random(seed)
        # Closing windows draws from its own stream, so that when a dialog is
        # noticed one batch later on a slower machine, the main stream of
        # actions stays the same.
        self.dialog_rng = random.Random(f"{seed}/dialogs")
        self.window = MainWindow(desk)
        self.layout = Layout(desk, self.window)
        self.actions = Actions(self.rng, self.layout, material_names)
        self.recent = collections.deque(maxlen=RECENT)
        self.log = open(os.path.join(desk.artifacts, "monkey-actions.log"), "w")
        self.done = 0
        self.batches = 0
        self.keys = 0
        self.windows = collections.Counter()
        self.failed_closings = collections.Counter()
        self.reactivations = []
        self.desktop_clicks = 0
        self.seconds = collections.Counter()

    def note(self, text):
        self.recent.append(text)
        self.log.write(text + "\n")

    def run(self):
        began = time.monotonic()
        next_report = 500
        while self.done < self.count:
            self.batch()
            if self.actions.left_window:
                self.actions.left_window = False
                self.keep_focus(after_desktop_click=True)
            elif self.batches % 10 == 0:
                self.keep_focus()
            if self.done >= next_report:
                print(f"  {self.done} actions, {time.monotonic() - began:.1f} s", flush=True)
                next_report += 500
        self.settle()
        return time.monotonic() - began

    def batch(self):
        chain = Chain()
        size = self.rng.randint(4, 24)
        while size > 0 and self.done < self.count:
            what, opens = self.actions.next(chain)
            self.done += 1
            size -= 1
            self.note(f"{self.done:5d} {what}")
            if opens:
                break
        self.batches += 1
        self.keys += chain.keys
        began = time.monotonic()
        self.desk.xdotool(*chain.args, timeout=chain.timeout())
        self.seconds["input"] += time.monotonic() - began
        self.check_alive()
        self.check_answers()
        self.close_windows()

    def check_alive(self):
        if not self.desk.program_running():
            code = self.desk._program.poll() if self.desk._program else None
            how = f"was killed by signal {-code}" if code is not None and code < 0 \
                else f"exited with code {code}"
            raise MonkeyFailure(f"the program {how} after action {self.done}",
                                crashed=code is not None and code < 0)

    def check_answers(self):
        """Fails when the program runs but no longer answers. The accessibility
        layer answers roles, states and children from its cache, so it asks
        for a box's text, which the program itself has to give."""
        last_error = None
        for _ in range(3):
            try:
                text_of(self.window.result)
                return
            except Exception as error:  # noqa: BLE001 - a timeout of the program's answer
                self.check_alive()
                last_error = error
                time.sleep(0.5)
        raise MonkeyFailure(f"the program does not answer after action {self.done}: "
                            f"{last_error!r}")

    def open_windows(self):
        """The program's showing windows other than the main window. A call
        that fails is retried once; a second failure means the program hangs."""
        for attempt in range(2):
            try:
                found = []
                for child in self.desk.app:
                    if child is None or child == self.desk.frame:
                        continue
                    if child.getRole() in (ROLE_DIALOG, ROLE_ALERT, ROLE_FRAME) \
                            and has_state(child, pyatspi.STATE_SHOWING):
                        found.append(child)
                return found
            except Exception as error:  # noqa: BLE001 - a timeout of the program's answer
                self.check_alive()
                if attempt:
                    raise MonkeyFailure(f"the program does not answer after action "
                                        f"{self.done}: {error!r}") from None
                time.sleep(1)
        return []

    def close_windows(self, settle=0.0):
        deadline = time.monotonic() + settle
        while True:
            began = time.monotonic()
            found = self.open_windows()
            self.seconds["looking for windows"] += time.monotonic() - began
            if found:
                began = time.monotonic()
                self.close_window(found[0])
                self.seconds["closing windows"] += time.monotonic() - began
                continue
            if time.monotonic() >= deadline:
                return
            time.sleep(0.05)

    def close_window(self, acc):
        title = acc.name
        about = title == ABOUT_CAPTION
        if about:
            kind = "About window"
        else:
            texts = [node.name or text_of(node) for node in walk(acc)
                     if node.getRole() == ROLE_LABEL]
            text = " ".join(t for t in texts if t)
            kind = f"{acc.getRoleName()} {title!r}: " + re.sub(r"^'.*'", "'...'", text, flags=re.S)
        self.windows[kind] += 1
        self.note(f"      [{kind}]")
        rng = self.dialog_rng
        if about and rng.random() < 0.5:
            self.play_with_about(acc)
            if self.wait_closed(acc, timeout=0.1):
                self.keep_focus(after_desktop_click=True)
                return
        for attempt in range(CLOSE_TRIES):
            method = self.close_method(about, attempt)
            self.note(f"      close by {method}")
            try:
                self.run_close(acc, about, method)
            except HarnessError:
                self.check_alive()
                raise
            if self.wait_closed(acc):
                return
            self.check_alive()
            self.failed_closings[f"{'About' if about else 'message'}: {method}"] += 1
        self.check_alive()
        raise MonkeyFailure(f"{kind} did not close after {CLOSE_TRIES} tries "
                            f"(after action {self.done}); main window "
                            f"{map_state(self.desk, self.desk.window_id)}")

    def close_method(self, about, attempt):
        rng = self.dialog_rng
        if attempt >= CLOSE_TRIES - 2:
            return "click button"
        if about:
            # Escape closes nothing there; Return does only while the Close
            # button, not the help text, has the focus.
            return rng.choice(["click button", "Return", "Tab Return", "Escape", "space"])
        return rng.choice(["click button", "Return", "Escape", "space"])

    def run_close(self, acc, about, method):
        if method == "click button":
            name = "Close" if about else None
            button = next(node for node in walk(acc) if node.getRole() == ROLE_PUSH_BUTTON
                          and (name is None or node.name == name))
            self.desk.click(button)
        else:
            self.desk.key(*method.split(), delay_ms=KEY_DELAY_MS)

    def wait_closed(self, acc, timeout=CLOSE_WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if not has_state(acc, pyatspi.STATE_SHOWING):
                    return True
            except Exception:  # noqa: BLE001 - a window that went away
                self.check_alive()
                return True
            time.sleep(0.02)
        return False

    def play_with_about(self, acc):
        """Random typing into the About window's help text, now and then a
        click on a link (the fake xdg-open takes it), before it is closed.
        Return or space on its Close button may close it early: each step
        first makes sure it is still open, so that no click meant for it
        lands on the bare desktop."""
        rng = self.dialog_rng
        help_text = next((node for node in walk(acc) if node.getRole() == ROLE_TEXT), None)
        labels = sorted((node for node in walk(acc) if node.getRole() == ROLE_LABEL),
                        key=lambda node: self.desk.extents(node)[1])
        email = next((i for i, node in enumerate(labels) if "@" in node.name), None)
        links = labels[email:email + 2] if email is not None else []
        steps = []
        for _ in range(rng.randint(1, 4)):
            if steps and self.wait_closed(acc, timeout=0.05):
                break
            chain = Chain()
            choice = rng.random()
            if choice < 0.5 and help_text is not None:
                chain.click(*point_in(rng, self.desk.extents(help_text)))
                keys = [rng.choice(DIGITS + LETTERS + ["space", "Return", "BackSpace", "Delete",
                                                       "Left", "Up", "ctrl+a", "ctrl+z", "ctrl+v",
                                                       "Tab", "Escape"])
                        for _ in range(rng.randint(1, 15))]
                chain.key(*keys)
                steps.append("type " + " ".join(keys))
            elif choice < 0.65 and links:
                link = rng.choice(links)
                chain.click(*point_in(rng, self.desk.extents(link)))
                steps.append(f"click link {link.name}")
            else:
                keys = [rng.choice(["Tab", "Escape", "Up", "Down", "a", "1"])
                        for _ in range(rng.randint(1, 3))]
                chain.key(*keys)
                steps.append("keys " + " ".join(keys))
            self.desk.xdotool(*chain.args, timeout=chain.timeout())
        self.note("      About: " + "; ".join(steps))

    def keep_focus(self, after_desktop_click=False):
        """Gives the main window the keyboard focus back if it lost it (with no
        window of the program open), so that keys keep reaching the program.
        Other than after a click on the bare desktop, a lost focus is listed
        in the summary."""
        self.check_alive()
        state = map_state(self.desk, self.desk.window_id)
        if state != "IsViewable":
            raise MonkeyFailure(f"the main window left the screen ({state}) by action "
                                f"{self.done}")
        active = self.desk.run(["xdotool", "getactivewindow"], check=False).strip()
        if active != self.desk.window_id and not self.open_windows():
            name = self.desk.run(["xdotool", "getwindowname", active], check=False).strip() \
                if active else ""
            what = f"after action {self.done}, window {active or 'none'} {name!r} was active"
            if after_desktop_click:
                self.desktop_clicks += 1
            else:
                self.reactivations.append(what)
            self.note(f"      main window not active ({what}): activated")
            self.desk.activate_window()

    def settle(self):
        """After the last action: waits for late windows and closes them,
        closes popups, and gives the main window the focus."""
        time.sleep(0.3)
        self.close_windows(settle=0.7)
        self.desk.activate_window()
        self.desk.key("Escape", "Escape")
        self.close_windows(settle=0.3)
        self.check_alive()
        if not self.desk.responding():
            raise MonkeyFailure("the program does not answer after the last action")


def check_afterwards(desk, expected_entries):
    """The list is intact and the window still calculates the first worked example."""
    window = MainWindow(desk)
    entries = list_entries(window)
    expect(len(entries), len(expected_entries), "material list entries")
    for index, (got, want) in enumerate(zip(entries, expected_entries)):
        expect(got, want, f"material list entry {index}")
    desk.click(window.clear_form)
    desk.wait_for_text(window.result, "Result")
    expect(window.texts(), START_TEXTS, "texts after Clear Form")
    # From Clear Form, Tab goes to Result and then to the volume factor, whose
    # text it selects.
    desk.key("Tab")
    window.wait_for_focus("Result")
    desk.key("Tab")
    window.wait_for_focus("Volume Factor")
    window.enter_quartz_example()
    window.calculate_quartz_example()


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} PROGRAM  (run through run_e2e.sh)", file=sys.stderr)
        return 2
    program = os.path.abspath(argv[1])
    seed_text = os.environ.get("MONKEY_SEED", "").strip()
    seed = int(seed_text) if seed_text else random.SystemRandom().randrange(2**32)
    count = int(os.environ.get("MONKEY_ACTIONS") or DEFAULT_ACTIONS)
    print(f"monkey seed {seed}, {count} actions (replay: MONKEY_SEED={seed} "
          f"MONKEY_ACTIONS={count})", flush=True)

    artifacts = os.environ.get("E2E_ARTIFACTS") or tempfile.mkdtemp(prefix="quorin-monkey-")
    keep_artifacts = bool(os.environ.get("E2E_ARTIFACTS"))
    opened_log = os.path.join(artifacts, "opened-urls.log")
    install_fake_opener(os.path.join(artifacts, "fake-opener"), opened_log)
    window_manager = os.environ.get("E2E_WINDOW_MANAGER", "1") != "0"

    failure = None
    monkey = None
    backtrace = None
    began = time.monotonic()
    allow_core_dumps()
    os.chdir(artifacts)
    try:
        with Desktop([program], CAPTION, window_manager=window_manager,
                     artifacts=artifacts) as desk:
            try:
                if window_manager:
                    keep_one_desktop(desk)
                # The list as the program starts must be the list afterwards;
                # its names are what the monkey types.
                expected_entries = list_entries(MainWindow(desk))
                expect(len(expected_entries), MATERIAL_COUNT, "material list entries at start")
                material_names = [entry.split(" ")[0] for entry in expected_entries]
                monkey = Monkey(desk, seed, count, material_names)
                took = monkey.run()
                print(f"PASS {monkey.done} actions ({monkey.keys} key strokes, "
                      f"{monkey.batches} batches) in {took:.1f} s", flush=True)
                check_afterwards(desk, expected_entries)
                print("PASS afterwards: the 203 entries as at start, the quartz example "
                      "gives 2.04", flush=True)
            except MonkeyFailure as error:
                failure = str(error)
                if error.crashed:
                    backtrace = crash_backtrace(program, artifacts)
            except (CaseFailure, HarnessError) as error:
                failure = str(error)
            except Exception:  # noqa: BLE001 - a broken accessibility call fails too
                failure = traceback.format_exc().strip()
            if failure is not None:
                report_failure(desk, "monkey-failure.png", output_tail=4000)
    except (HarnessError, OSError) as error:
        failure = failure or f"desktop: {error}"
    except Terminated as stop:
        failure = f"{stop} (out of time?); the desktop was torn down"

    if monkey is not None:
        monkey.log.close()
        if monkey.windows:
            print("windows that opened and were closed:")
            for kind, times in monkey.windows.most_common():
                print(f"  {times:4d} x {kind}")
        if monkey.failed_closings:
            print("closing tries that left the window open: " + ", ".join(
                f"{method} {times}x" for method, times in monkey.failed_closings.most_common()))
        for what in monkey.reactivations:
            print(f"main window activated again: {what}")
        if monkey.desktop_clicks:
            print(f"main window activated again after {monkey.desktop_clicks} clicks on the "
                  "bare desktop")
        print("time: " + ", ".join(f"{what} {seconds:.1f} s"
                                   for what, seconds in monkey.seconds.items()))
    if os.path.exists(opened_log):
        with open(opened_log) as log:
            urls = collections.Counter(line.strip() for line in log)
        print("links handed to the (fake) xdg-open: " + ", ".join(
            f"{url} {times}x" for url, times in urls.items()))
    print(f"total {time.monotonic() - began:.1f} s")

    if failure is not None:
        print(f"FAIL monkey (seed {seed}): {failure}")
        if monkey is not None:
            print(f"last actions (of {monkey.done}):")
            for line in monkey.recent:
                print("  " + line)
        if backtrace:
            print("crashed thread (from the core dump):")
            for line in backtrace:
                print("  " + line)
        print(f"replay: MONKEY_SEED={seed} MONKEY_ACTIONS={count}")
        keep_artifacts = True
    if keep_artifacts:
        print(f"artifacts: {artifacts}")
    else:
        shutil.rmtree(artifacts, ignore_errors=True)
    return 1 if failure is not None else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
