"""End-to-end tests of the boxes' key rules: real X key strokes (xdotool)
into the real program, every result read back through AT-SPI.

    run_e2e.sh path/to/quorin test_key_rules.py

What the X11 platform delivers differs from synthesized test events (Ctrl+C
carries "\\x03", not "c"), so the key sequences that every edition types
(tests/key_sequences.json) are typed here once more, and the clipboard keys,
dead keys and the context menu besides. The clipboard is read by pasting it into Result, an
ordinary box without key rules; there is no clipboard manager on the private
X server, so this works while the program runs and owns the clipboard.
"""

import json
import re
import sys
from pathlib import Path

from desktop import (CaseFailure, HarnessError, MainWindow, case_registry, expect, run_script,
                     selection, text_of)

CASES, case = case_registry()


def keys(desk, *strokes):
    """Presses keys or chords with any modifier held by an earlier stroke released."""
    desk.xdotool("key", "--clearmodifiers", "--delay", "20", *strokes,
                 timeout=desk.step_timeout + len(strokes) * 0.02)


def type_keys(desk, text):
    """Types text one key stroke per character."""
    desk.type_text(text, delay_ms=30)


def use_dead_key_layout(desk):
    """Switches the private X server to the US international layout, which
    has dead keys; the keys these cases type otherwise are the same in it.

    For a key that the layout lacks, xdotool maps a spare key code for one
    stroke and then back, and the program may read the key map once it is
    back: now and then the dead key is lost and the next key typed plainly.
    The layout is not switched back for the same reason; the X server ends
    with the run."""
    desk.run(["setxkbmap", "-layout", "us", "-variant", "intl"])


def wait_for_selection(desk, acc, expected):
    seen = []

    def matches():
        seen[:] = [selection(acc)]
        return seen[0] == expected

    try:
        desk.wait(matches, f"selection {expected}")
    except HarnessError:
        raise CaseFailure(f"selection: expected {expected}, got {seen[0] if seen else None}") \
            from None


def expect_clipboard(desk, window, expected):
    """Pastes the clipboard into Result with the ordinary Ctrl+V and compares."""
    desk.set_text(window.result, "")
    desk.wait_for_text(window.result, "")
    desk.click(window.result)
    window.wait_for_focus("Result")
    keys(desk, "ctrl+v")
    try:
        desk.wait_for_text(window.result, expected)
    except HarnessError as error:
        raise CaseFailure(f"clipboard: {error}") from None


def put_on_clipboard(desk, window, text):
    """Copies text from Result with the ordinary Ctrl+A, Ctrl+C."""
    desk.set_text(window.result, text)
    desk.wait_for_text(window.result, text)
    desk.click(window.result)
    window.wait_for_focus("Result")
    keys(desk, "ctrl+a", "ctrl+c")


def program_windows(desk):
    """The ids of the program's mapped X windows. An open menu is one of
    them; the accessibility tree does not list it."""
    pid = str(desk.app.get_process_id())
    out = desk.run(["xdotool", "search", "--onlyvisible", "--pid", pid, "--name", ""], check=False)
    return set(out.split())


def numeric_box_case(name):
    def numeric_box_keys(desk):
        use_dead_key_layout(desk)
        window = MainWindow(desk)
        box = window.by_name[name]
        put_on_clipboard(desk, window, "Result")
        desk.click(box)
        window.wait_for_focus(name)
        keys(desk, "End", "shift+Home")
        type_keys(desk, "12.5")
        desk.wait_for_text(box, "12.5")
        # The clipboard keys and the rest of the Ctrl letters do nothing here:
        # no copy, cut or paste, no select all, no undo.
        keys(desk, "shift+Home", "ctrl+c", "ctrl+x", "ctrl+v", "End", "ctrl+z", "ctrl+a")
        # Neither do Alt with a character, Enter, a dead key's composed letter
        # or superscript, nor refused characters.
        keys(desk, "alt+e", "alt+5", "Return", "Escape", "dead_acute", "e", "dead_circumflex",
             "2")
        type_keys(desk, "-e .3")
        desk.wait_for_text(box, "12.53")
        expect(selection(box), None, f"selection in {name}")
        # Ctrl+H types a backspace as well.
        keys(desk, "BackSpace", "ctrl+h", "Home", "Delete")
        desk.wait_for_text(box, "2.")
        # Shift+Insert is the line edit's own paste and is not filtered.
        keys(desk, "shift+Insert")
        desk.wait_for_text(box, "Result2.")
        expect_clipboard(desk, window, "Result")

    numeric_box_keys.__name__ = f"{name.lower().replace(' ', '_')}_clipboard_keys_do_nothing"
    return numeric_box_keys


case(numeric_box_case("Volume Factor"))
case(numeric_box_case("Width in MM"))


@case
def material_clipboard_keys_act_once(desk):
    window = MainWindow(desk)
    material = window.material_edit
    keys(desk, "Tab", "Tab")
    window.wait_for_focus("Material")
    type_keys(desk, "q")
    desk.wait_for_text(material, "quartz 2.66")
    wait_for_selection(desk, material, (1, 11))
    keys(desk, "ctrl+x")
    desk.wait_for_text(material, "q")
    keys(desk, "ctrl+v")
    desk.wait_for_text(material, "quartz 2.66")
    # Undo would bring back "q"; the copy of the whole text, pasted at the
    # end, shows both that it did not and that each command ran once.
    keys(desk, "ctrl+z", "shift+Home", "ctrl+c", "End", "ctrl+v")
    desk.wait_for_text(material, "quartz 2.66quartz 2.66")
    keys(desk, "BackSpace")
    desk.wait_for_text(material, "quartz 2.66quartz 2.6")
    expect_clipboard(desk, window, "quartz 2.66")


@case
def context_menu_paste_is_not_filtered(desk):
    window = MainWindow(desk)
    put_on_clipboard(desk, window, "-3e x")
    for name, edit, before in (("Width in MM", window.width, ""),
                               ("Material", window.material_edit, "Material")):
        desk.click(edit)
        window.wait_for_focus(name)
        keys(desk, "End")
        windows = program_windows(desk)
        desk.click(edit, button=3)
        desk.wait(lambda: program_windows(desk) - windows, "the context menu to open")
        # The menu's own access key; the key goes to the menu, not the box.
        keys(desk, "p")
        desk.wait_for_text(edit, before + "-3e x")


# ----- the key sequences every edition types ------------------------------

# The rows of tests/key_sequences.json.
TABLE = json.loads((Path(__file__).resolve().parents[1] / "key_sequences.json").read_text("utf-8"))

# The table's key names as xdotool's.
XDOTOOL_KEYS = {"Backspace": "BackSpace", "Enter": "Return", "Ctrl": "ctrl", "Shift": "shift",
                "Alt": "alt"}
# Where Tab goes from each box: a focus that has moved on shows that every
# key before the Tab has been handled.
NEXT_CONTROL = {"Volume Factor": "Width in MM", "Width in MM": "Material", "Material": "Calculate"}
BOX_NAMES = {"VolFactor": "Volume Factor", "Width": "Width in MM", "Material": "Material"}


def strokes(keys):
    """ "qu<Ctrl+Shift+Z>" -> [("type", "qu"), ("key", "ctrl+shift+z")]"""
    out = []
    for named, character in re.findall(r"<([^>]+)>|(.)", keys):
        if named:
            parts = [XDOTOOL_KEYS.get(part, part) for part in named.split("+")]
            if len(parts[-1]) == 1:
                parts[-1] = parts[-1].lower()
            out.append(("key", "+".join(parts)))
        elif out and out[-1][0] == "type":
            out[-1] = ("type", out[-1][1] + character)
        else:
            out.append(("type", character))
    return out


def unmarked(marked):
    """ "ab[cd]" -> ("abcd", 2, 4); "ab|" -> ("ab", 2, 2)"""
    if "[" in marked:
        start = marked.index("[")
        return marked.replace("[", "").replace("]", ""), start, marked.index("]") - 1
    caret = marked.index("|")
    return marked.replace("|", ""), caret, caret


def units(text, index):
    """The UTF-16 offset of text[index]: Qt's AT-SPI offsets count the box's
    own units, in which a character beyond the BMP is two."""
    return len(text[:index].encode("utf-16-le")) // 2


def index_of(text, offset):
    """The index in text of a UTF-16 offset."""
    for index in range(len(text) + 1):
        if units(text, index) >= offset:
            return index
    return len(text)


def marked_text(acc):
    """The box's text with its selection in brackets or its caret as a bar."""
    text = text_of(acc)
    chosen = selection(acc)
    if chosen and chosen[0] != chosen[1]:
        start, end = (index_of(text, offset) for offset in sorted(chosen))
        return f"{text[:start]}[{text[start:end]}]{text[end:]}"
    caret = index_of(text, acc.queryText().caretOffset)
    return f"{text[:caret]}|{text[caret:]}"


def put_row_start(desk, window, row, name, box):
    desk.set_text(window.volume, row.get("volFactor", ".000"))
    desk.set_text(window.width, row.get("width", ""))
    desk.wait_for_text(window.width, row.get("width", ""))
    if "clipboard" in row:
        put_on_clipboard(desk, window, row["clipboard"])
    desk.click(box)
    window.wait_for_focus(name)
    text, start, end = unmarked(row["start"])
    # Emptied first: an empty material box leaves gravity entry, so the row
    # starts in name entry whatever the row before left.
    desk.set_text(box, "")
    desk.wait_for_text(box, "")
    desk.set_text(box, text)
    desk.wait_for_text(box, text)
    if start == end:
        box.queryText().setCaretOffset(units(text, start))
    else:
        box.queryText().setSelection(0, units(text, start), units(text, end))
    desk.wait(lambda: marked_text(box) == row["start"], f"{name} to show {row['start']!r}")


@case
def key_sequences_of_every_edition(desk):
    window = MainWindow(desk)
    boxes = {"Volume Factor": window.volume, "Width in MM": window.width,
             "Material": window.material_edit}
    failures = []
    for row in TABLE["rows"]:
        if "desktop" in row.get("skip", {}):
            print(f"     skip {row['name']!r}: {row['skip']['desktop']}", flush=True)
            continue
        name = BOX_NAMES[row["box"]]
        box = boxes[name]
        try:
            put_row_start(desk, window, row, name, box)
            for kind, what in strokes(row["keys"]):
                if kind == "type":
                    type_keys(desk, what)
                else:
                    keys(desk, what)
            seen = []

            def arrived():
                seen[:] = [marked_text(box)]
                return seen[0] == row["text"]

            try:
                desk.wait(arrived, f"{name} to show {row['text']!r}")
            except HarnessError:
                raise CaseFailure(f"{name} shows {seen[0]!r}, expected {row['text']!r}") from None
            # Tab is handled after every key typed before it: once the focus
            # has moved on, no key of the row is still on its way.
            keys(desk, "Tab")
            window.wait_for_focus(NEXT_CONTROL[name])
            expect(text_of(box), unmarked(row["text"])[0], f"{name} once the keys are handled")
            # The selected entry shows nowhere that AT-SPI reads (the list's
            # rows are marked only when chosen in the list), so here it is
            # seen only through the result of a row that calculates.
            if "result" in row:
                desk.click(window.calculate)
                desk.wait_for_text(window.result, row["result"])
        except (CaseFailure, HarnessError) as failure:
            failures.append(f"{row['name']}: {failure}")
            desk.close_stray_dialogs()
    if failures:
        raise CaseFailure(f"{len(failures)} rows failed:\n       " + "\n       ".join(failures))


if __name__ == "__main__":
    sys.exit(run_script(sys.argv, CASES))
