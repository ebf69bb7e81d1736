"""End-to-end tests of what Quorin shows to accessibility tools.

A screen reader knows a control only by what the accessibility interface
(AT-SPI) reports: its name, its label, and where the Tab key goes. These
cases read both windows the way such a tool does, with real key strokes on a
real X server (with a window manager), and check that a plain start and close
prints nothing.

    run_e2e.sh path/to/quorin test_accessibility.py
"""

import sys

import pyatspi

from desktop import (ABOUT_CAPTION, ROLE_COMBO_BOX, ROLE_LABEL, ROLE_TEXT, CaseFailure,
                     case_registry, describe, expect, has_state, run_script, walk)

# Containers that only hold other objects and that a screen reader passes over.
_UNNAMED_ROLES = (pyatspi.ROLE_FILLER,)

# Label caption -> the accessible (role, name) of the control it labels.
LABELS = [
    ("Volume Factor", (ROLE_TEXT, "Volume Factor")),
    ("Width in MM", (ROLE_TEXT, "Width in MM")),
    ("Select Material Type and Specific Gravity", (ROLE_COMBO_BOX, "Material")),
]

# The names a screen reader announces as Tab moves the focus, from the first
# focus on; each list ends where it started.
MAIN_TAB_ORDER = ["Volume Factor", "Width in MM", "Material", "Calculate", "Clear Form",
                  "Result", "Volume Factor"]
ABOUT_TAB_ORDER = ["Close", "Instructions", "Close"]


def unnamed(root):
    """The showing objects under root (root included) without an accessible name."""
    missing = []
    for node in [root, *walk(root, prune=(pyatspi.ROLE_LIST,))]:
        if node.getRole() in _UNNAMED_ROLES or not has_state(node, pyatspi.STATE_SHOWING):
            continue
        if not node.name.strip():
            missing.append(f"{describe(node)} (child of {describe(node.parent)})")
    return missing


def focused(root):
    for node in walk(root, prune=(pyatspi.ROLE_LIST,)):
        if has_state(node, pyatspi.STATE_FOCUSED):
            return node
    return None


def focus_names(desk, root, stops, back):
    """Presses Tab (shift+Tab when back) stops times; returns the name of the
    focused object at the start and after each key."""
    def moved_from(previous):
        node = focused(root)
        return node if node is not None and node != previous else None

    node = focused(root)
    names = [node.name if node is not None else None]
    for _ in range(stops):
        desk.key("shift+Tab" if back else "Tab")
        node = desk.wait(lambda: moved_from(node), f"the focus to leave {names[-1]!r}")
        names.append(node.name)
    return names


def targets(acc, relation):
    found = []
    for rel in acc.getRelationSet():
        if rel.getRelationType() == relation:
            found += [rel.getTarget(i) for i in range(rel.getNTargets())]
    return found


def open_help_menu(desk):
    desk.key("alt+h")
    return desk.wait(lambda: next((node for node in walk(desk.frame, prune=(pyatspi.ROLE_LIST,))
                                   if node.getRole() == pyatspi.ROLE_POPUP_MENU
                                   and has_state(node, pyatspi.STATE_SHOWING)), None),
                     "the Help menu to open")


def open_about(desk):
    open_help_menu(desk)
    desk.key("a")
    dialog = desk.wait_for_dialog()
    expect(dialog.title, ABOUT_CAPTION, "caption of the window opened by Help > About")
    return dialog


# ----- cases ----------------------------------------------------------------

CASES, case = case_registry()


@case
def every_control_of_both_windows_has_a_name(desk):
    missing = unnamed(desk.frame)
    menu = open_help_menu(desk)
    missing += [m for m in unnamed(menu) if m not in missing]
    desk.key("Escape", "Escape")
    desk.wait(lambda: not has_state(menu, pyatspi.STATE_SHOWING), "the Help menu to close")
    dialog = open_about(desk)
    missing += unnamed(dialog.acc)
    desk.key("Return")  # the focus is on Close
    desk.wait_until_no_dialog()
    if missing:
        raise CaseFailure("controls without an accessible name:\n       "
                          + "\n       ".join(missing))


@case
def labels_are_tied_to_the_controls_they_name(desk):
    problems = []
    for caption, (role, name) in LABELS:
        label = desk.find(caption, ROLE_LABEL)
        control = desk.find(name, role)
        labelled = targets(label, pyatspi.RELATION_LABEL_FOR)
        labelled_by = targets(control, pyatspi.RELATION_LABELLED_BY)
        if labelled != [control]:
            problems.append(f"label {caption!r} is the label for "
                            f"{[describe(t) for t in labelled]}, not {describe(control)}")
        if label not in labelled_by:
            problems.append(f"{describe(control)} is labelled by "
                            f"{[describe(t) for t in labelled_by]}, not label {caption!r}")
    if problems:
        raise CaseFailure("; ".join(problems))


@case
def tab_order_of_both_windows(desk):
    stops = len(MAIN_TAB_ORDER) - 1
    expect(focus_names(desk, desk.frame, stops, back=False), MAIN_TAB_ORDER,
           "main window: focused names along Tab")
    expect(focus_names(desk, desk.frame, stops, back=True), MAIN_TAB_ORDER[::-1],
           "main window: focused names along shift+Tab")
    dialog = open_about(desk)
    desk.wait(lambda: focused(dialog.acc) is not None, "the focus in the About window")
    stops = len(ABOUT_TAB_ORDER) - 1
    expect(focus_names(desk, dialog.acc, stops, back=False), ABOUT_TAB_ORDER,
           "About window: focused names along Tab")
    expect(focus_names(desk, dialog.acc, stops, back=True), ABOUT_TAB_ORDER[::-1],
           "About window: focused names along shift+Tab")
    desk.key("Return")
    desk.wait_until_no_dialog()


@case
def start_and_close_print_nothing(desk):
    desk.key("alt+F4")
    expect(desk.wait_for_exit(), 0, "exit status")
    expect(desk.program_output(), "", "the program's output (stdout and stderr)")


if __name__ == "__main__":
    sys.exit(run_script(sys.argv, CASES))
