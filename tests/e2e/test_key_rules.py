"""End-to-end tests of the boxes' key rules: real X key strokes (xdotool)
into the real program, every result read back through AT-SPI.

    run_e2e.sh path/to/quorin test_key_rules.py

What the X11 platform delivers differs from synthesized test events (Ctrl+C
carries "\\x03", not "c"), so the clipboard keys, Backspace and completion are
checked here once more. The clipboard is read by pasting it into Result, an
ordinary box without key rules; there is no clipboard manager on the private
X server, so this works while the program runs and owns the clipboard.
"""

import os
import sys

from desktop import (INVALID_GRAVITY, CaseFailure, HarnessError, MainWindow, case_registry, expect,
                     run_script, selection)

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


def enter_volume_and_width(desk, window):
    """.300 over the selected starting text, Tab, 8, Tab: the focus in Material."""
    type_keys(desk, ".300")
    desk.wait_for_text(window.volume, ".300")
    keys(desk, "Tab")
    window.wait_for_focus("Width in MM")
    type_keys(desk, "8")
    desk.wait_for_text(window.width, "8")
    keys(desk, "Tab")
    window.wait_for_focus("Material")
    wait_for_selection(desk, window.material_edit, (0, len("Material")))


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
def completion_of_qu_gives_quartz_and_2_04(desk):
    window = MainWindow(desk)
    material = window.material_edit
    enter_volume_and_width(desk, window)
    type_keys(desk, "q")
    desk.wait_for_text(material, "quartz 2.66")
    wait_for_selection(desk, material, (1, 11))
    type_keys(desk, "u")
    wait_for_selection(desk, material, (2, 11))
    shot = os.path.join(desk.artifacts, "completed_qu.png")
    desk.run(["import", "-window", desk.window_id, shot], timeout=15)
    window.calculate_quartz_example()


@case
def completion_follows_list_order_and_case(desk):
    window = MainWindow(desk)
    material = window.material_edit
    keys(desk, "Tab", "Tab")
    window.wait_for_focus("Material")
    type_keys(desk, "g")
    desk.wait_for_text(material, "gGG 7.02")
    type_keys(desk, "a")
    desk.wait_for_text(material, "gahnite 4.55")
    wait_for_selection(desk, material, (2, 12))
    # After a capital G nothing begins with "Ga": the a is refused, and
    # Backspace then removes the completed rest.
    keys(desk, "Home", "shift+End")
    type_keys(desk, "Ga")
    keys(desk, "BackSpace")
    desk.wait_for_text(material, "G")
    keys(desk, "shift+Home")
    type_keys(desk, "soad")
    desk.wait_for_text(material, "sodalite 2.15 - 2.30")
    wait_for_selection(desk, material, (3, 20))


@case
def range_typed_key_by_key(desk):
    use_dead_key_layout(desk)
    window = MainWindow(desk)
    material = window.material_edit
    enter_volume_and_width(desk, window)
    typed = ""
    for character in "3.5 - 4.2":
        type_keys(desk, character)
        typed += character
        desk.wait_for_text(material, typed)
    # No third space, no second minus or point, no letter; Enter, Escape,
    # Alt with a character and a composed superscript type nothing. A digit
    # still goes on.
    type_keys(desk, " -.q")
    keys(desk, "Return", "Escape", "alt+e", "alt+5", "dead_circumflex", "3")
    type_keys(desk, "7")
    desk.wait_for_text(material, "3.5 - 4.27")
    desk.click(window.calculate)
    # 8^3 x .3 / 200 = .768; x 3.5 = 2.688, x 4.27 = 3.27936
    desk.wait_for_text(window.result, "2.69 - 3.28")
    desk.expect_no_dialog()


@case
def backspace_leaves_no_entry_selected(desk):
    window = MainWindow(desk)
    material = window.material_edit
    enter_volume_and_width(desk, window)
    type_keys(desk, "qu")
    wait_for_selection(desk, material, (2, 11))
    # Backspace with the caret at the start removes nothing, but quartz is no
    # longer the selected entry: the text is read as a gravity, and is none.
    keys(desk, "Home", "BackSpace")
    desk.click(window.calculate)
    dialog = desk.wait_for_dialog()
    expect(dialog.text, INVALID_GRAVITY, "message")
    dialog.close_with_enter()
    expect(window.texts(), {"Volume Factor": ".300", "Width in MM": "8",
                            "Material": "quartz 2.66", "Result": "Result"}, "texts")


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


if __name__ == "__main__":
    sys.exit(run_script(sys.argv, CASES))
