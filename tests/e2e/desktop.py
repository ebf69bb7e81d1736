"""A throw-away X desktop for driving a real Qt program from the outside.

    with Desktop(["build/ui/quorin"], "Quorin") as desk:
        volume = desk.find("Volume Factor", ROLE_TEXT)
        desk.type_text(".300")
        desk.wait_for_text(volume, ".300")

Keys and clicks are real X input (xdotool through the XTEST extension); the
program is read back through its accessibility tree (AT-SPI). Everything it
starts (Xvfb, openbox, the AT-SPI bus, the program) dies with it, on success,
on failure and on a signal, and every wait has a deadline.

It needs a D-Bus session bus of its own: run it under `dbus-run-session`
(run_e2e.sh does). Standard library and pyatspi only; use /usr/bin/python3.
"""

import ctypes
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi

ROLE_FRAME = pyatspi.ROLE_FRAME
ROLE_DIALOG = pyatspi.ROLE_DIALOG
ROLE_ALERT = pyatspi.ROLE_ALERT
ROLE_TEXT = pyatspi.ROLE_TEXT
ROLE_COMBO_BOX = pyatspi.ROLE_COMBO_BOX
ROLE_PUSH_BUTTON = pyatspi.ROLE_PUSH_BUTTON
ROLE_LABEL = pyatspi.ROLE_LABEL
ROLE_LIST = pyatspi.ROLE_LIST

# Windows that can pop up over the main window. A message box is an alert, a
# dialog built by the program a dialog; a toolkit without a window manager
# hint may report either as a plain frame.
_DIALOG_ROLES = (ROLE_DIALOG, ROLE_ALERT, ROLE_FRAME)

# Roles whose children are list or menu entries: walking 203 entries costs a
# D-Bus round trip each, and no control the tests look for lives there.
_PRUNED_ROLES = (ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_MENU, pyatspi.ROLE_TABLE,
                 pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE)

_AT_SPI_BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher",
                         "/usr/lib/at-spi2-core/at-spi-bus-launcher")

_PR_SET_PDEATHSIG = 1


class HarnessError(Exception):
    """The desktop or the program did not do what a test step needs."""


class Terminated(BaseException):
    """SIGTERM arrived (a runner's timeout). Not an Exception, so that no
    handler of a failed step swallows it on the way out."""


def poll(probe, timeout, what, interval=0.02):
    """Calls probe() until it returns something truthy; returns that value.

    Raises HarnessError naming `what` after `timeout` seconds. Errors of the
    accessibility layer count as "not yet": an object may vanish or not be
    registered yet while the program is busy. A HarnessError from the probe
    (the program died, two controls match) ends the wait at once.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except HarnessError:
            raise
        except Exception as error:  # noqa: BLE001 - any other failure means "try again"
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise HarnessError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(interval)


def _die_with_parent():
    # Runs in the child between fork and exec: if the harness is killed outright
    # (SIGKILL from a test runner's timeout), the kernel takes the child along.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def describe(acc):
    """A short 'role "name"' label for messages."""
    try:
        return f'{acc.getRoleName()} "{acc.name}"'
    except Exception:  # noqa: BLE001
        return "<no answer>"


def has_state(acc, state):
    return acc.getState().contains(state)


def text_of(acc):
    """The whole text of a text control."""
    return acc.queryText().getText(0, -1)


def walk(root, prune=_PRUNED_ROLES):
    """Yields root's descendants breadth-first, not entering pruned roles."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        for child in node:
            if child is None:
                continue
            yield child
            if child.getRole() not in prune:
                queue.append(child)


class Dialog:
    """A window that the program opened over its main window."""

    def __init__(self, desktop, acc):
        self.desktop = desktop
        self.acc = acc

    @property
    def title(self):
        return self.acc.name

    @property
    def role(self):
        return self.acc.getRoleName()

    def labels(self):
        """The non-empty texts of the dialog's labels, in tree order."""
        texts = []
        for node in walk(self.acc):
            if node.getRole() == ROLE_LABEL:
                text = node.name
                if not text and "Text" in pyatspi.utils.listInterfaces(node):
                    text = text_of(node)
                if text:
                    texts.append(text)
        return texts

    @property
    def text(self):
        return "\n".join(self.labels())

    def buttons(self):
        return [node.name for node in walk(self.acc) if node.getRole() == ROLE_PUSH_BUTTON]

    def close_with_enter(self, timeout=5):
        """Presses Enter and waits until the dialog is gone.

        The key goes to whatever window has the focus, as it would for a user:
        a dialog that did not take the focus, or has no default button, fails here.
        """
        self.desktop.key("Return")
        self.desktop.wait_until_no_dialog(timeout)

    def __repr__(self):
        return f"<{self.role} {self.title!r}: {self.text!r}>"


class Desktop:
    """Xvfb (+ openbox) + AT-SPI bus + one program, torn down on exit.

    program: the command to start, a list of strings.
    window_title: the main window's exact caption.
    window_manager: start openbox, so that windows have real frames and focus.
    artifacts: a folder for screenshots and the program's output; a fresh
        temporary folder when None.
    start_timeout: the deadline for each part of the desktop, and for the
        program's window, to come up; on two cores shared with other work the
        program has taken over 20 s to show its window.
    """

    def __init__(self, program, window_title, *, window_manager=True, artifacts=None,
                 start_timeout=60, step_timeout=5):
        self.program = list(program)
        self.window_title = window_title
        self.window_manager = window_manager
        self.start_timeout = start_timeout
        self.step_timeout = step_timeout
        self.artifacts = artifacts or tempfile.mkdtemp(prefix="e2e-artifacts-")
        os.makedirs(self.artifacts, exist_ok=True)
        self.display = None
        self.env = None
        self.runtime_dir = None
        self.window_id = None
        self.app = None
        self.frame = None
        self._xvfb = None
        self._openbox = None
        self._bus = None
        self._program = None
        self._program_log = None
        self._runs = 0
        self._previous_sigterm = None

    # ----- lifecycle -------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise HarnessError("no D-Bus session bus: run under `dbus-run-session -- ...`")
        # A runner's timeout sends SIGTERM: turn it into an exception so that
        # the finally blocks tear the desktop down.
        self._previous_sigterm = signal.signal(signal.SIGTERM, _raise_terminated)
        self.runtime_dir = tempfile.mkdtemp(prefix="e2e-runtime-")
        os.chmod(self.runtime_dir, 0o700)
        self._start_xvfb()
        if self.window_manager:
            self._start_openbox()
        self._start_accessibility_bus()
        self.start_program()

    def stop(self):
        """Ends everything that start() started, newest first. Never raises."""
        self.stop_program()
        for attr in ("_bus", "_openbox", "_xvfb"):
            _end_process(getattr(self, attr))
            setattr(self, attr, None)
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None
        if self._previous_sigterm is not None:
            signal.signal(signal.SIGTERM, self._previous_sigterm)
            self._previous_sigterm = None

    def _spawn(self, argv, log_name):
        log = open(os.path.join(self.artifacts, log_name), "ab")
        try:
            return subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        finally:
            log.close()

    def _start_xvfb(self):
        # -displayfd makes Xvfb pick a free display number itself (no race with
        # another run) and write it once it accepts connections.
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.artifacts, "xvfb.log"), "ab")
        try:
            self._xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                pass_fds=(write_end,), preexec_fn=_die_with_parent)
        finally:
            log.close()
            os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + self.start_timeout
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise HarnessError("Xvfb did not report a display number in time")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise HarnessError(f"Xvfb exited early; see {self.artifacts}/xvfb.log")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # A fixed locale keeps the regional thousands separator at ','.
            "LC_ALL": "C.UTF-8",
        })
        for variable in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                         "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(variable, None)
        os.environ["DISPLAY"] = self.display
        os.environ["XDG_RUNTIME_DIR"] = self.runtime_dir
        socket_path = f"/tmp/.X11-unix/X{number.decode().strip()}"
        poll(lambda: _accepts_connections(socket_path), self.start_timeout,
             f"Xvfb to accept connections on {socket_path}")

    def _start_openbox(self):
        self._openbox = self._spawn(["openbox", "--sm-disable"], "openbox.log")

        def managing():
            self._check_alive(self._openbox, "openbox")
            out = self.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"],
                           check=False)
            return "window id #" in out

        poll(managing, self.start_timeout, "openbox to manage the screen")

    def _start_accessibility_bus(self):
        # Started here rather than activated by the session bus, so that it gets
        # this run's DISPLAY and runtime folder and ends with the run.
        launcher = next((path for path in _AT_SPI_BUS_LAUNCHERS if os.access(path, os.X_OK)),
                        None)
        if launcher is None:
            raise HarnessError("at-spi-bus-launcher not found (package at-spi2-core)")
        self._bus = self._spawn([launcher, "--launch-immediately"], "at-spi-bus.log")

        def registered():
            self._check_alive(self._bus, "at-spi-bus-launcher")
            out = self.run(["dbus-send", "--session", "--print-reply",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                           check=False)
            return "boolean true" in out

        poll(registered, self.start_timeout, "the AT-SPI bus (org.a11y.Bus)")
        # A call to a program that hangs fails after 1 s (instead of 15 s while
        # the program counts as starting up), so that a hang costs a failed
        # case, not the whole run.
        pyatspi.setTimeout(1000, 3000)
        poll(lambda: pyatspi.Registry.getDesktop(0) is not None, self.start_timeout,
             "the AT-SPI registry")

    def start_program(self):
        """Starts the program and waits for its window and its accessible frame."""
        self._runs += 1
        log_name = f"program-{self._runs}.log"
        self._program_log = os.path.join(self.artifacts, log_name)
        self._program = self._spawn(self.program, log_name)
        pid = self._program.pid

        def window():
            self._check_alive(self._program, "the program")
            out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{self.window_title}$"], check=False)
            return out.split()[0] if out.split() else None

        self.window_id = poll(window, self.start_timeout,
                              f"a visible window named {self.window_title!r}")

        def application():
            self._check_alive(self._program, "the program")
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        self.app = poll(application, self.start_timeout,
                        "the program in the AT-SPI desktop")

        def frame():
            for child in self.app:
                if child is not None and child.getRole() == ROLE_FRAME \
                        and child.name == self.window_title \
                        and has_state(child, pyatspi.STATE_SHOWING):
                    return child
            return None

        self.frame = poll(frame, self.start_timeout,
                          f"an accessible frame named {self.window_title!r}")
        self.activate_window()

    def stop_program(self):
        _end_process(self._program)
        self._program = None
        self.app = self.frame = self.window_id = None

    def restart_program(self):
        self.stop_program()
        self.start_program()

    def program_running(self):
        return self._program is not None and self._program.poll() is None

    def responding(self):
        """False when the program runs but does not answer accessibility calls."""
        try:
            return self.frame.get_child_count() >= 0 \
                and not has_state(self.frame, pyatspi.STATE_DEFUNCT)
        except Exception:  # noqa: BLE001
            return False

    def program_output(self):
        if not self._program_log or not os.path.exists(self._program_log):
            return ""
        with open(self._program_log, "rb") as log:
            return log.read().decode(errors="replace")

    def _check_alive(self, process, what):
        if process is None:
            raise HarnessError(f"{what} is not running")
        code = process.poll()
        if code is not None:
            how = f"was killed by signal {-code}" if code < 0 else f"exited with code {code}"
            raise HarnessError(f"{what} {how}")

    def wait(self, probe, what, timeout=None):
        """poll() that also stops at once when the program has died."""
        def checked():
            self._check_alive(self._program, "the program")
            return probe()

        return poll(checked, timeout or self.step_timeout, what)

    # ----- external tools --------------------------------------------------

    def run(self, argv, *, timeout=None, check=True):
        """Runs a tool on the desktop; returns its standard output."""
        try:
            done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=timeout or self.step_timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{' '.join(argv)} did not finish in time") from None
        if check and done.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({done.returncode}): "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done.stdout.decode(errors="replace")

    def xdotool(self, *args, timeout=None):
        return self.run(["xdotool", *args], timeout=timeout)

    def activate_window(self, window_id=None):
        """Gives the keyboard focus to the main window (or another one)."""
        wid = window_id or self.window_id
        if self.window_manager:
            self.xdotool("windowactivate", "--sync", wid)
        else:
            self.xdotool("windowfocus", "--sync", wid)

    def type_text(self, text, delay_ms=20):
        """Types text into the focused control, one real key stroke per character."""
        self.xdotool("type", "--delay", str(delay_ms), "--", text,
                     timeout=self.step_timeout + len(text) * delay_ms / 1000)

    def key(self, *keys, delay_ms=20):
        """Presses keys or combinations such as "Tab", "ctrl+v", "alt+Down"."""
        self.xdotool("key", "--delay", str(delay_ms), *keys,
                     timeout=self.step_timeout + len(keys) * delay_ms / 1000)

    def click(self, acc, button=1):
        """Clicks the middle of a control with the real pointer."""
        # A busy program may let one accessibility call time out; the place
        # is asked again until the step's deadline.
        def area():
            box = self.extents(acc)
            return box if box[2] > 0 and box[3] > 0 else None

        x, y, width, height = self.wait(area, f"{describe(acc)} to have an area on screen")
        # No --sync: it waits for the pointer to move and hangs when the pointer
        # already stands there. The X server runs the move before the click anyway.
        self.xdotool("mousemove", str(x + width // 2), str(y + height // 2),
                     "click", str(button))

    def client_geometry(self, window_id):
        """(x, y, width, height) of a window's client area on the screen as
        the X server has it, whatever the program believes."""
        out = self.run(["xwininfo", "-id", str(window_id)])
        fields = {}
        for line in out.splitlines():
            name, colon, value = line.strip().partition(":")
            if colon:
                fields[name] = value.strip()
        try:
            return tuple(int(fields[name]) for name in ("Absolute upper-left X",
                                                        "Absolute upper-left Y", "Width",
                                                        "Height"))
        except (KeyError, ValueError):
            raise HarnessError(f"xwininfo gave no geometry for {window_id}: {out!r}") from None

    def frame_extents(self, window_id):
        """(left, right, top, bottom) of the frame the window manager drew
        around a window; zeros without a window manager."""
        out = self.run(["xprop", "-id", str(window_id), "-notype", "_NET_FRAME_EXTENTS"],
                       check=False)
        numbers = out.partition("=")[2].replace(",", " ").split()
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def wait_for_exit(self, timeout=None):
        """Waits for the program to end by itself; returns its exit status."""
        process = self._program
        if process is None:
            raise HarnessError("the program is not running")
        poll(lambda: process.poll() is not None, timeout or self.step_timeout,
             "the program to exit")
        return process.returncode

    def screenshot(self, name):
        """Saves the whole screen as PNG in the artifacts folder; returns the path."""
        path = os.path.join(self.artifacts, name if name.endswith(".png") else name + ".png")
        self.run(["import", "-window", "root", path], timeout=15)
        return path

    # ----- accessibility ---------------------------------------------------

    @staticmethod
    def extents(acc):
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def find_all(self, name=None, role=None, root=None):
        """Descendants of root (the main window) matching name and role."""
        root = root or self.frame
        return [node for node in walk(root)
                if (role is None or node.getRole() == role)
                and (name is None or node.name == name)]

    def find(self, name=None, role=None, root=None, timeout=None):
        """The one control with that accessible name and role; waits for it."""
        what = " ".join(part for part in (_role_label(role), repr(name) if name else "") if part)

        def single():
            found = self.find_all(name, role, root)
            if len(found) > 1:
                raise HarnessError(f"{len(found)} controls match {what}")
            return found[0] if found else None

        return self.wait(single, what or "a control", timeout)

    def focused(self):
        """The control that holds the keyboard focus, or None."""
        for node in walk(self.frame):
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def wait_for_text(self, acc, expected, timeout=None):
        """Waits until the control's text equals expected; raises with the last text."""
        seen = []

        def matches():
            seen[:] = [text_of(acc)]
            return seen[0] == expected

        try:
            self.wait(matches, f"{describe(acc)} to read {expected!r}", timeout)
        except HarnessError as error:
            raise HarnessError(f"{error}; it reads {seen[0]!r}" if seen else str(error)) from None

    @staticmethod
    def set_text(acc, text):
        """Replaces a box's text at once, as a paste would, bypassing key filters."""
        if not acc.queryEditableText().setTextContents(text):
            raise HarnessError(f"{describe(acc)} refused setTextContents({text!r})")

    @staticmethod
    def press(acc):
        """Runs a control's first action (a button's press) through AT-SPI.

        The call returns only when the program has handled it: for a button that
        opens a modal window use click() instead, or the call times out.
        """
        if not acc.queryAction().doAction(0):
            raise HarnessError(f"{describe(acc)} refused its action")

    # ----- pop-up windows ----------------------------------------------------

    def dialogs(self):
        """The program's showing top-level windows other than the main window."""
        found = []
        for child in self.app:
            if child is None or child == self.frame:
                continue
            if child.getRole() in _DIALOG_ROLES and has_state(child, pyatspi.STATE_SHOWING):
                found.append(Dialog(self, child))
        return found

    def wait_for_dialog(self, timeout=None):
        """Waits for one window over the main window and returns it."""
        def single():
            found = self.dialogs()
            if len(found) > 1:
                raise HarnessError(f"{len(found)} windows open: {found}")
            return found[0] if found else None

        return self.wait(single, "a dialog to open", timeout)

    def wait_until_no_dialog(self, timeout=None):
        self.wait(lambda: not self.dialogs(), "the open dialogs to close", timeout)

    def expect_no_dialog(self, within=0.5):
        """Fails if a dialog shows up within `within` seconds.

        A negative check cannot be a pure poll: it has to give the program a
        bounded moment to misbehave.
        """
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            self._check_alive(self._program, "the program")
            found = self.dialogs()
            if found:
                raise HarnessError(f"unexpected dialog: {found[0]!r}")
            time.sleep(0.05)

    def close_stray_dialogs(self):
        """Closes whatever is left open (after a failed step); returns what it found."""
        found = self.dialogs()
        for dialog in found:
            window = self._window_of(dialog)
            if window:
                self.activate_window(window)
            self.key("Escape")
        if found:
            self.wait_until_no_dialog()
        return found

    def window_of(self, dialog, timeout=None):
        """The X window id of a dialog, for xdotool and xprop. The program
        reports a window showing as soon as it asks for it to be mapped; the
        X window is viewable only once the window manager has framed and
        mapped it, a moment later on a busy machine."""
        try:
            return self.wait(lambda: self._window_of(dialog), f"an X window for {dialog!r}",
                             timeout)
        except HarnessError as error:
            raise HarnessError(f"no X window for {dialog!r}: {error}") from None

    def _window_of(self, dialog):
        out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self._program.pid),
                        "--name", f"^{dialog.title}$"], check=False)
        for wid in out.split():
            if wid != self.window_id:
                return wid
        return None


def _role_label(role):
    return "" if role is None else str(role).removeprefix("ROLE_").lower().replace("_", " ")


def _accepts_connections(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        probe.settimeout(1)
        try:
            probe.connect(path)
        except OSError:
            return False
    return True


def _end_process(process, grace=3):
    """SIGTERM, then SIGKILL after `grace` seconds; reaps it. Never raises."""
    if process is None:
        return
    try:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(grace)
    except Exception as error:  # noqa: BLE001 - teardown must go on
        print(f"warning: could not end pid {process.pid}: {error}", file=sys.stderr)


def _raise_terminated(signum, _frame):
    raise Terminated(f"terminated by signal {signum}")


class CaseFailure(Exception):
    """A test case saw something other than it expected."""


def expect(actual, expected, what):
    if actual != expected:
        raise CaseFailure(f"{what}: expected {expected!r}, got {actual!r}")


def case_registry():
    """A script's list of cases and the decorator that adds one, in the order
    they are written:  CASES, case = case_registry()"""
    cases = []

    def case(function):
        cases.append(function)
        return function

    return cases, case


def report_failure(desk, screenshot_name, output_tail=None):
    """Prints where the screenshot of a failure went and what the program printed."""
    try:
        print(f"     screenshot: {desk.screenshot(screenshot_name)}")
    except HarnessError as failure:
        print(f"     no screenshot: {failure}")
    output = desk.program_output().strip()
    if output_tail is not None:
        output = output[-output_tail:]
    if output:
        print("     program output:\n       " + output.replace("\n", "\n       "))


def run_cases(cases, program, window_title):
    """Runs test cases, each a function of a Desktop, on a fresh program each.

    Prints one PASS or FAIL line per case and returns the exit status for the
    script (0 when all passed). Screenshots and the program's output of failed
    cases are kept in $E2E_ARTIFACTS, or in a temporary folder that it names.
    """
    artifacts = os.environ.get("E2E_ARTIFACTS") or tempfile.mkdtemp(prefix="e2e-")
    keep_artifacts = bool(os.environ.get("E2E_ARTIFACTS"))
    window_manager = os.environ.get("E2E_WINDOW_MANAGER", "1") != "0"
    failures = passed = 0
    began = time.monotonic()
    try:
        with Desktop(program, window_title, window_manager=window_manager,
                     artifacts=artifacts) as desk:
            print(f"desktop {desk.display} ready in {time.monotonic() - began:.2f} s",
                  flush=True)
            for index, function in enumerate(cases):
                case_began = time.monotonic()
                error = _run_case(desk, function, first=index == 0)
                took = time.monotonic() - case_began
                if error is None:
                    passed += 1
                    print(f"PASS {function.__name__} ({took:.2f} s)", flush=True)
                    continue
                failures += 1
                keep_artifacts = True
                print(f"FAIL {function.__name__} ({took:.2f} s): {error}", flush=True)
                report_failure(desk, function.__name__)
    except (HarnessError, OSError) as failure:
        print(f"FAIL desktop: {failure}", flush=True)
        keep_artifacts = True
        failures += 1
    except Terminated as stop:
        print(f"FAIL run: {stop} (out of time?); the desktop was torn down", flush=True)
        keep_artifacts = True
        failures += 1
    print(f"{passed} of {len(cases)} cases passed in {time.monotonic() - began:.2f} s")
    if keep_artifacts:
        print(f"artifacts: {artifacts}")
    else:
        shutil.rmtree(artifacts, ignore_errors=True)
    return 1 if failures else 0


def run_script(argv, cases):
    """Runs a script's cases against the program named in argv (as run_e2e.sh
    passes it); returns the exit status."""
    if len(argv) != 2:
        print(f"usage: {argv[0]} PROGRAM  (run through run_e2e.sh)", file=sys.stderr)
        return 2
    return run_cases(cases, [os.path.abspath(argv[1])], CAPTION)


def _run_case(desk, function, first):
    """Runs one case on a fresh program (the first one on the program already
    started); returns an error text or None."""
    error = None
    try:
        if not first or not desk.program_running():
            desk.restart_program()
        function(desk)
    except (CaseFailure, HarnessError) as failure:
        error = str(failure)
    except Exception:  # noqa: BLE001 - an accessibility call that broke is a failure too
        error = traceback.format_exc().strip()
    if not desk.program_running():
        return error
    if error is not None and not desk.responding():
        return error + " (the program does not respond)"
    try:
        stray = desk.close_stray_dialogs()
        if stray and error is None:
            error = f"a dialog was left open: {stray[0]!r}"
    except Exception as failure:  # noqa: BLE001
        error = error or f"could not check for open dialogs: {failure}"
    return error


# ----- Quorin's main window -----------------------------------------------

CAPTION = "Quorin"
ABOUT_CAPTION = "About Quorin"
INVALID_GRAVITY = "Please enter valid specific gravity value!"
START_TEXTS = {"Volume Factor": ".000", "Width in MM": "", "Material": "Material",
               "Result": "Result"}
MATERIAL_COUNT = 203
QUARTZ = "quartz 2.66"


class MainWindow:
    """The main window's controls, found by accessible name and role."""

    def __init__(self, desk):
        self.desk = desk
        self.volume = desk.find("Volume Factor", ROLE_TEXT)
        self.width = desk.find("Width in MM", ROLE_TEXT)
        # An editable combo box takes its current text as its accessible name on
        # Linux, so it is found by role; its text lives in its line edit child.
        self.material = desk.find(role=ROLE_COMBO_BOX)
        self.material_edit = desk.find(role=ROLE_TEXT, root=self.material)
        self.material_list = desk.find(role=ROLE_LIST, root=self.material)
        self.calculate = desk.find("Calculate", ROLE_PUSH_BUTTON)
        self.clear_form = desk.find("Clear Form", ROLE_PUSH_BUTTON)
        self.result = desk.find("Result", ROLE_TEXT)
        self.by_name = {"Volume Factor": self.volume, "Width in MM": self.width,
                        "Material": self.material, "Calculate": self.calculate,
                        "Clear Form": self.clear_form, "Result": self.result}

    def texts(self):
        return {"Volume Factor": text_of(self.volume), "Width in MM": text_of(self.width),
                "Material": text_of(self.material_edit), "Result": text_of(self.result)}

    def focused_control(self):
        """The name of the control that has the keyboard focus (its line edit
        counts as the material box)."""
        node = self.desk.focused()
        if node is None:
            return None
        if node == self.material_edit:
            return "Material"
        for name, control in self.by_name.items():
            if node == control:
                return name
        return describe(node)

    def wait_for_focus(self, name):
        seen = []

        def arrived():
            seen[:] = [self.focused_control()]
            return seen[0] == name

        try:
            self.desk.wait(arrived, f"the focus to reach {name!r}")
        except HarnessError:
            raise CaseFailure(f"focus: expected {name!r}, got {seen[0] if seen else None!r}") \
                from None

    def empty_material(self):
        """Puts the focus in the material box and empties it as a paste would,
        which leaves no entry selected and ends gravity entry."""
        self.desk.click(self.material_edit)
        self.wait_for_focus("Material")
        self.desk.set_text(self.material_edit, "")
        self.desk.wait_for_text(self.material_edit, "")

    def choose_material(self, entry):
        """Chooses a list entry with the keyboard: F4 opens the list, the typed
        beginning of the entry moves to it, Enter takes it.

        Works the same whatever the box's own completion does, since the keys
        go to the open list rather than to the box.
        """
        self.desk.key("F4")
        self.desk.wait(lambda: has_state(self.material_list, pyatspi.STATE_SHOWING),
                       "the material list to drop down")
        self.desk.type_text(entry.split(" ")[0])
        self.desk.key("Return")
        self.desk.wait(lambda: not has_state(self.material_list, pyatspi.STATE_SHOWING),
                       "the material list to close")
        self.desk.wait_for_text(self.material_edit, entry)

    def enter_quartz_example(self):
        """.300 over the selected starting text, Tab, 8, Tab, the quartz entry."""
        self.desk.type_text(".300")
        self.desk.wait_for_text(self.volume, ".300")
        self.desk.key("Tab")
        self.wait_for_focus("Width in MM")
        self.desk.type_text("8")
        self.desk.wait_for_text(self.width, "8")
        self.desk.key("Tab")
        self.wait_for_focus("Material")
        self.choose_material(QUARTZ)

    def calculate_quartz_example(self):
        """Clicks Calculate with the quartz example entered: 2.04, and no message."""
        self.desk.click(self.calculate)
        self.desk.wait_for_text(self.result, "2.04")
        self.desk.expect_no_dialog()
        expect(self.texts(), {"Volume Factor": ".300", "Width in MM": "8", "Material": QUARTZ,
                              "Result": "2.04"}, "texts after Calculate")


def selection(acc):
    text = acc.queryText()
    if text.getNSelections() == 0:
        return None
    return tuple(text.getSelection(0))
