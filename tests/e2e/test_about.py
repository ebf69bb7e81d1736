"""End-to-end tests of Quorin's About window.

Help > About is opened with real key strokes on a real X server (with a
window manager); the window is read back through the accessibility interface.
The links' requests are caught at the desktop's URL opener: Qt hands a URL to
the first `xdg-open` in PATH, so the program runs with a stand-in that writes
each request, one line each, to a file.

    run_e2e.sh path/to/quorin test_about.py

E2E_CONTACT_EMAIL and E2E_WEBSITE_HOST name the build's contact values and
E2E_VERSION the project version (the defaults are those of a default build
and the version in CMakeLists.txt).
"""

import os
import re
import shlex
import sys
import tempfile

import pyatspi

from desktop import (ABOUT_CAPTION, CAPTION, ROLE_LABEL, ROLE_PUSH_BUTTON, ROLE_TEXT, CaseFailure,
                     HarnessError, case_registry, expect, has_state, run_cases, text_of, walk)

CONTACT_EMAIL = os.environ.get("E2E_CONTACT_EMAIL") or "quorin@example.com"
WEBSITE_HOST = os.environ.get("E2E_WEBSITE_HOST") or "www.example.com"


def project_version():
    """The version in the top CMakeLists.txt's project(), for a run by hand."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    with open(top, encoding="utf-8") as cmake:
        match = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", cmake.read())
    return match.group(1)


VERSION = os.environ.get("E2E_VERSION") or project_version()
LABEL_TEXTS = sorted([
    "Quorin ", "Version " + VERSION, "© 2026 The Quorin developers",
    "Free software under the MIT License.", CONTACT_EMAIL, WEBSITE_HOST,
    "This software is based in part on the work of the Independent JPEG Group.",
])
# Text attributes as AT-SPI reports them, in sorted order.
HEADING = ("fg-color:255,0,0", "justification:center", "size:10")
BODY = ("fg-color:0,0,255", "justification:left", "size:8")
HELP_PARAGRAPHS = [
    ("Using the Quorin:", HEADING),
    ("", BODY),
    ("1. Enter the design Volume Factor (Volume/Width³) from GemCad.", BODY),
    ("", BODY),
    ("2. Enter the Width in millimeters.", BODY),
    ("", BODY),
    ("3. Sellect the type of Material you are cutting.", BODY),
    ("", BODY),
    ("4. Click the Calculate button. Quorin will calculate up to 9,999.99 carats.", BODY),
    ("", ()),  # holds the caret; no character of its own to report on
]
SCREEN = (1280, 1024)  # the size desktop.py gives Xvfb

# Filled in by main(): the program's command and the URL opener's log.
RUN = {}


class About:
    """The open About window and its controls, found by role and name."""

    def __init__(self, desk, dialog):
        self.desk = desk
        self.dialog = dialog
        self.acc = dialog.acc
        self.window_id = desk.window_of(dialog)
        self.close = desk.find("Close", ROLE_PUSH_BUTTON, root=self.acc)
        self.help_text = desk.find(role=ROLE_TEXT, root=self.acc)
        self.email = desk.find(CONTACT_EMAIL, ROLE_LABEL, root=self.acc)
        self.website = desk.find(WEBSITE_HOST, ROLE_LABEL, root=self.acc)

    def place(self):
        """Top-left corner of the client area on the screen."""
        x, y, _, _ = self.desk.extents(self.acc)
        return x, y

    def focused(self):
        for node in walk(self.acc):
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def wait_for_focus(self, control, what):
        self.desk.wait(lambda: self.focused() == control, f"the focus to reach {what}")

    def close_with_enter_on_close(self):
        """Tab to Close unless it has the focus, then Enter."""
        if self.focused() != self.close:
            self.desk.key("Tab")
            self.wait_for_focus(self.close, "Close")
        self.desk.key("Return")
        self.desk.wait_until_no_dialog()


def open_about(desk):
    """Help > About with the menu's access keys: Alt+H opens Help, A chooses About."""
    desk.activate_window()
    desk.key("alt+h")
    desk.wait(lambda: any(node.getRole() == pyatspi.ROLE_POPUP_MENU
                          and has_state(node, pyatspi.STATE_SHOWING)
                          for node in walk(desk.frame, prune=(pyatspi.ROLE_LIST,))),
              "the Help menu to open")
    desk.key("a")
    dialog = desk.wait_for_dialog()
    expect((dialog.role, dialog.title), ("dialog", ABOUT_CAPTION), "window (role, caption)")
    return About(desk, dialog)


def wait_until_centred(desk, about):
    """Waits until the window's outer size (client area and the window
    manager's frame) is centred on the screen as the X server has it, and the
    program's own idea of its place (what it reports to accessibility tools,
    and what clicks aim at) agrees. The frame is known only after mapping, so
    the window may take its final place a moment after it shows."""
    seen = {}

    def centred():
        left, right, top, bottom = desk.frame_extents(about.window_id)
        x, y, width, height = desk.client_geometry(about.window_id)
        outer = (width + left + right, height + top + bottom)
        seen.update(outer=outer, place=(x - left, y - top),
                    centre=((SCREEN[0] - outer[0]) // 2, (SCREEN[1] - outer[1]) // 2),
                    client=(x, y), reported=about.place())
        return seen["place"] == seen["centre"] and seen["reported"] == seen["client"]

    try:
        desk.wait(centred, "the About window to be centred")
    except HarnessError:
        if not seen:
            raise
        if seen["place"] != seen["centre"]:
            raise CaseFailure(f"outer top-left of a {seen['outer'][0]} x {seen['outer'][1]} "
                              f"window: expected {seen['centre']}, got {seen['place']}") from None
        raise CaseFailure(f"client top-left reported to accessibility tools: expected "
                          f"{seen['client']} (the X server's), got {seen['reported']}") from None


def wait_for_place(desk, about, places, what):
    """Waits until the window's client area is at one of `places` as the X
    server has it and the program reports the same place; returns it."""
    seen = {}

    def arrived():
        seen.update(client=desk.client_geometry(about.window_id)[:2], reported=about.place())
        return seen["client"] in places and seen["reported"] == seen["client"]

    try:
        desk.wait(arrived, f"the About window's place {what}")
    except HarnessError:
        if not seen:
            raise
        raise CaseFailure(f"client top-left {what}: expected one of {places}, got "
                          f"{seen['client']} (reported: {seen['reported']})") from None
    return seen["client"]


def help_paragraphs(about):
    """The help text's paragraphs, each with the size, alignment and colour that
    it reports at its first character (an empty one: at its line break).

    The last paragraph has no character of its own; it comes without them.
    """
    text = about.help_text.queryText()
    paragraphs = []
    offset = 0
    for paragraph in text.getText(0, -1).split("\n"):
        attributes = ()
        if offset < text.characterCount:
            run, _, _ = text.getAttributeRun(offset, False)
            attributes = tuple(sorted(a for a in run if a.split(":")[0] in
                                      ("size", "justification", "fg-color")))
        paragraphs.append((paragraph, attributes))
        offset += len(paragraph) + 1
    return paragraphs


def opened_urls():
    try:
        with open(RUN["url_log"], encoding="utf-8") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def clear_url_log():
    if os.path.exists(RUN["url_log"]):
        os.remove(RUN["url_log"])


def expect_still_open(desk, about, what):
    dialogs = desk.dialogs()
    if len(dialogs) != 1 or dialogs[0].acc != about.acc \
            or not has_state(about.acc, pyatspi.STATE_SHOWING):
        raise CaseFailure(f"{what}: expected only the About window open, got {dialogs!r}")


# ----- cases ----------------------------------------------------------------

CASES, case = case_registry()


@case
def help_about_shows_the_window_centred_with_focus_on_close(desk):
    about = open_about(desk)
    labels = sorted(node.name for node in walk(about.acc) if node.getRole() == ROLE_LABEL)
    expect(labels, LABEL_TEXTS, "label texts")
    expect(len(desk.find_all(role=pyatspi.ROLE_IMAGE, root=about.acc)), 1, "pictures")
    expect(help_paragraphs(about), HELP_PARAGRAPHS,
           "help text paragraphs (text, colour, alignment, size)")
    about.wait_for_focus(about.close, "Close")
    expect(desk.extents(about.acc)[2:], (258, 388), "client size")
    wait_until_centred(desk, about)
    about.close_with_enter_on_close()


@case
def main_window_takes_no_input_while_it_is_open(desk):
    volume = desk.find("Volume Factor", ROLE_TEXT)
    result = desk.find("Result", ROLE_TEXT)
    about = open_about(desk)
    # Clicks and keys aimed at the main window; the pointer really goes there.
    desk.click(volume)
    desk.type_text("5")
    desk.click(result)
    desk.type_text("9")
    desk.key("alt+h")
    # Tab and back in the About window: the X server hands the program its
    # events in order, so once the focus has moved there and back, the
    # clicks and keys aimed at the main window have been handled.
    desk.key("Tab")
    about.wait_for_focus(about.help_text, "the help text")
    desk.key("shift+Tab")
    about.wait_for_focus(about.close, "Close")
    expect((text_of(volume), text_of(result)), (".000", "Result"),
           "main window's boxes after typing there")
    menus = [node for node in walk(desk.frame, prune=(pyatspi.ROLE_LIST,))
             if node.getRole() == pyatspi.ROLE_POPUP_MENU
             and has_state(node, pyatspi.STATE_SHOWING)]
    expect(menus, [], "menus opened by Alt+H")
    expect_still_open(desk, about, "after input to the main window")
    expect(about.focused(), about.close, "focus in the About window")
    about.close_with_enter_on_close()


@case
def enter_on_close_closes_it_and_gives_the_main_window_back(desk):
    about = open_about(desk)
    about.wait_for_focus(about.close, "Close")
    desk.key("Return")
    desk.wait_until_no_dialog()
    expect(desk.program_running(), True, "program running after the About window closed")
    # Volume Factor has the focus again with its start text still all selected:
    # typing replaces it, as it would have before the menu was opened.
    volume = desk.find("Volume Factor", ROLE_TEXT)
    desk.wait(lambda: has_state(volume, pyatspi.STATE_FOCUSED),
              "the focus to return to Volume Factor")
    desk.type_text("7")
    desk.wait_for_text(volume, "7")
    width = desk.find("Width in MM", ROLE_TEXT)
    desk.key("Tab")
    desk.wait(lambda: has_state(width, pyatspi.STATE_FOCUSED), "the focus to reach Width")
    desk.type_text("8")
    desk.wait_for_text(width, "8")


@case
def typed_help_text_and_moved_place_survive_reopening(desk):
    about = open_about(desk)
    wait_until_centred(desk, about)  # the first showing's own move is over
    built = text_of(about.help_text)
    first_place = about.place()
    desk.key("Tab")
    about.wait_for_focus(about.help_text, "the help text")
    desk.type_text("my notes")
    desk.wait_for_text(about.help_text, built + "my notes")

    # A move asked for by a client puts either the client area or the frame
    # at the place asked for, as the window's gravity says.
    moved = (first_place[0] - 300, first_place[1] - 200)
    left, _, top, _ = desk.frame_extents(about.window_id)
    desk.xdotool("windowmove", about.window_id, str(moved[0]), str(moved[1]))
    moved_place = wait_for_place(desk, about, [moved, (moved[0] + left, moved[1] + top)],
                                 "after the move")
    about.close_with_enter_on_close()

    again = open_about(desk)
    expect(text_of(again.help_text), built + "my notes", "help text on the second showing")
    wait_for_place(desk, again, [moved_place], "on the second showing")
    again.close_with_enter_on_close()


@case
def each_link_click_hands_one_url_to_the_url_opener(desk):
    clear_url_log()
    about = open_about(desk)
    expected = []
    for label, url in ((about.email, f"mailto:{CONTACT_EMAIL}"),
                       (about.email, f"mailto:{CONTACT_EMAIL}"),
                       (about.website, f"http://{WEBSITE_HOST}")):
        desk.click(label)
        expected.append(url)
        desk.wait(lambda: len(opened_urls()) >= len(expected),
                  f"the URL opener to be asked for {url}")
        expect(opened_urls(), expected, "URLs handed to the URL opener")
        expect_still_open(desk, about, f"after the click for {url}")
    about.close_with_enter_on_close()


@case
def without_a_url_opener_it_says_so_once(desk):
    # Nothing that Qt would start for a URL is in reach: no xdg-open, no browser.
    bare = tempfile.mkdtemp(prefix="no-url-opener-")
    saved = desk.program
    desk.program = ["/usr/bin/env", "-u", "BROWSER", "-u", "DEFAULT_BROWSER",
                    f"PATH={bare}", RUN["program"]]
    try:
        desk.restart_program()
        about = open_about(desk)
        for label in (about.email, about.email, about.website):
            desk.click(label)
        desk.wait(lambda: desk.program_output().strip(), "a notice about the missing opener")
        # A key after the clicks: once the focus has moved, the program has
        # handled every click before it, and would have said so on each.
        focus = about.focused()
        desk.key("Tab")
        desk.wait(lambda: about.focused() not in (focus, None), "the focus to move on")
        expect_still_open(desk, about, "after clicks without a URL opener")
        lines = desk.program_output().strip().splitlines()
        if len(lines) != 1 or "xdg-open" not in lines[0]:
            raise CaseFailure(f"expected one line that names xdg-open, got {lines!r}")
        about.close_with_enter_on_close()
    finally:
        desk.program = saved
        os.rmdir(bare)


@case
def a_session_with_the_about_window_prints_nothing(desk):
    clear_url_log()
    about = open_about(desk)
    desk.click(about.email)
    desk.click(about.website)
    desk.wait(lambda: len(opened_urls()) == 2, "both link requests")
    # The title bar's close (the window manager's Alt+F4), then the main window's.
    desk.activate_window(about.window_id)
    desk.key("alt+F4")
    desk.wait_until_no_dialog()
    desk.activate_window()
    desk.key("alt+F4")
    expect(desk.wait_for_exit(), 0, "exit status")
    expect(desk.program_output(), "", "the program's output (stdout and stderr)")


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} PROGRAM  (run through run_e2e.sh)", file=sys.stderr)
        return 2
    opener_dir = tempfile.mkdtemp(prefix="url-opener-")
    RUN["program"] = os.path.abspath(argv[1])
    RUN["url_log"] = os.path.join(opener_dir, "opened.txt")
    # One line per request; anything but one argument is written as it came,
    # so that the comparison shows it.
    opener = os.path.join(opener_dir, "xdg-open")
    with open(opener, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\n"
                     f"log={shlex.quote(RUN['url_log'])}\n"
                     'if [ $# -eq 1 ]; then printf "%s\\n" "$1" >> "$log"\n'
                     'else printf "%d arguments: %s\\n" $# "$*" >> "$log"; fi\n')
    os.chmod(opener, 0o755)
    program = ["/usr/bin/env", f"PATH={opener_dir}:{os.environ.get('PATH', '/usr/bin:/bin')}",
               RUN["program"]]
    try:
        return run_cases(CASES, program, CAPTION)
    finally:
        for name in os.listdir(opener_dir):
            os.remove(os.path.join(opener_dir, name))
        os.rmdir(opener_dir)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
