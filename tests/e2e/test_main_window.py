"""End-to-end tests of Quorin's main window.

Real key strokes and clicks on a real X server; the controls are read back
through the accessibility interface. Each case gets a freshly started program.

    run_e2e.sh path/to/quorin test_main_window.py

Prints one PASS or FAIL line per case and exits non-zero when any case fails.
Screenshots and the program's output of failed cases are kept in the artifacts
folder it names ($E2E_ARTIFACTS, or a temporary folder).
"""

import sys

import pyatspi

from desktop import (CAPTION, INVALID_GRAVITY, MATERIAL_COUNT, QUARTZ, ROLE_COMBO_BOX,
                     ROLE_PUSH_BUTTON, ROLE_TEXT, START_TEXTS, MainWindow, case_registry, expect,
                     has_state, run_script, selection, text_of, walk)

CONTROL_NAMES = ("Volume Factor", "Width in MM", "Material", "Calculate", "Clear Form", "Result")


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


if __name__ == "__main__":
    sys.exit(run_script(sys.argv, CASES))
