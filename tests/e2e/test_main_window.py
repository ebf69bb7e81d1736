"""End-to-end tests of Quorin's main window.

Real key strokes and clicks on a real X server; the controls are read back
through the accessibility interface. Each case gets a freshly started program.

    run_e2e.sh path/to/quorin test_main_window.py

Prints one PASS or FAIL line per case and exits non-zero when any case fails.
Screenshots and the program's output of failed cases are kept in the artifacts
folder it names ($E2E_ARTIFACTS, or a temporary folder).
"""

import os
import sys

import pyatspi

from desktop import (ROLE_COMBO_BOX, ROLE_LIST, ROLE_PUSH_BUTTON, ROLE_TEXT, CaseFailure,
                     HarnessError, case_registry, describe, expect, has_state, run_cases, text_of,
                     walk)

CAPTION = "Quorin"
CONTROL_NAMES = ("Volume Factor", "Width in MM", "Material", "Calculate", "Clear Form", "Result")
START_TEXTS = {"Volume Factor": ".000", "Width in MM": "", "Material": "Material",
               "Result": "Result"}
MATERIAL_COUNT = 203
QUARTZ = "quartz 2.66"
INVALID_GRAVITY = "Please enter valid specific gravity value!"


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


def showing_controls(desk):
    """The boxes and buttons on screen; the material box's line edit is part of the box."""
    found = []
    for node in walk(desk.frame):
        if node.getRole() not in (ROLE_TEXT, ROLE_COMBO_BOX, ROLE_PUSH_BUTTON):
            continue
        if not has_state(node, pyatspi.STATE_SHOWING):
            continue
        if node.parent.getRole() == ROLE_COMBO_BOX:
            continue
        found.append(node)
    return found


def selection(acc):
    text = acc.queryText()
    if text.getNSelections() == 0:
        return None
    return tuple(text.getSelection(0))


# ----- cases ----------------------------------------------------------------

CASES, case = case_registry()


@case
def start_state(desk):
    expect(sorted(node.name for node in showing_controls(desk)), sorted(CONTROL_NAMES),
           "accessible names of the showing controls")
    window = MainWindow(desk)
    expect(desk.frame.name, CAPTION, "window caption")
    expect(window.texts(), START_TEXTS, "starting texts")
    expect(window.material.name, "Material", "material box's accessible name")
    expect(window.material_list.childCount, MATERIAL_COUNT, "material list entries")
    expect(window.focused_control(), "Volume Factor", "first focus")
    expect(selection(window.volume), (0, 4), "selection in Volume Factor")


@case
def tab_order_wraps_and_selects_box_texts(desk):
    window = MainWindow(desk)
    for name in ("Width in MM", "Material", "Calculate", "Clear Form", "Result",
                 "Volume Factor"):
        desk.key("Tab")
        window.wait_for_focus(name)
    # Entered by Tab, a box selects its whole text so that typing replaces it.
    expect(selection(window.volume), (0, 4), "selection in Volume Factor after Tab")
    desk.key("shift+Tab")
    window.wait_for_focus("Result")
    expect(selection(window.result), (0, 6), "selection in Result after shift+Tab")


@case
def quartz_example_gives_2_04(desk):
    window = MainWindow(desk)
    window.enter_quartz_example()
    window.calculate_quartz_example()


@case
def material_text_is_an_invalid_gravity(desk):
    window = MainWindow(desk)
    desk.key("Tab")
    window.wait_for_focus("Width in MM")
    desk.type_text("8")
    desk.wait_for_text(window.width, "8")
    desk.click(window.calculate)
    dialog = desk.wait_for_dialog()
    expect((dialog.title, dialog.text, dialog.buttons()), (CAPTION, INVALID_GRAVITY, ["OK"]),
           "message (caption, text, buttons)")
    dialog.close_with_enter()
    expect(window.texts(), dict(START_TEXTS, **{"Width in MM": "8"}), "texts after the message")


@case
def width_12a_is_reported_as_conversion_error(desk):
    window = MainWindow(desk)
    window.enter_quartz_example()
    # Put in as a paste would: the key filter would drop a typed 'a'.
    desk.set_text(window.width, "12a")
    desk.wait_for_text(window.width, "12a")
    desk.click(window.calculate)
    dialog = desk.wait_for_dialog()
    expect((dialog.title, dialog.text), (CAPTION, "'12a' is not a valid floating point value."),
           "error report (caption, text)")
    dialog.close_with_enter()
    expect(window.texts(), {"Volume Factor": ".300", "Width in MM": "12a", "Material": QUARTZ,
                            "Result": "Result"}, "texts after the error report")


@case
def clear_form_restores_starting_texts(desk):
    window = MainWindow(desk)
    window.enter_quartz_example()
    desk.click(window.calculate)
    desk.wait_for_text(window.result, "2.04")
    desk.click(window.clear_form)
    desk.wait_for_text(window.result, "Result")
    expect(window.texts(), START_TEXTS, "texts after Clear Form")
    expect(window.material_list.childCount, MATERIAL_COUNT, "material list entries")
    # With the width empty again, Calculate has nothing to do: no message, no result.
    desk.click(window.calculate)
    desk.expect_no_dialog()
    expect(text_of(window.result), "Result", "Result after Calculate on a cleared form")


# ----- runner ---------------------------------------------------------------

def main(argv, cases=None):
    """Runs the cases (this file's own by default) against the program named
    in argv; returns the exit status."""
    cases = CASES if cases is None else cases
    if len(argv) != 2:
        print(f"usage: {argv[0]} PROGRAM  (run through run_e2e.sh)", file=sys.stderr)
        return 2
    return run_cases(cases, [os.path.abspath(argv[1])], CAPTION)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
