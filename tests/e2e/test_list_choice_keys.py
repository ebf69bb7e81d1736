"""End-to-end test of the keys typed right after an entry is chosen from the
material list with the keyboard: the list closes on Enter, and the keys
that follow at once must reach the box, in order, however fast they come.

    run_e2e.sh path/to/quorin test_list_choice_keys.py

Each run types the whole sequence in one xdotool call with no delay between
the keys (E2E_KEY_DELAY_MS sets one), on the same program, the box emptied
again before each run; E2E_LIST_CHOICE_RUNS sets the number of runs.
"""

import os
import sys

from desktop import CaseFailure, MainWindow, case_registry, expect, has_state, run_script, text_of

import pyatspi

CASES, case = case_registry()

RUNS = int(os.environ.get("E2E_LIST_CHOICE_RUNS", "10"))
KEY_DELAY_MS = os.environ.get("E2E_KEY_DELAY_MS", "0")

# From an empty box, Alt+Down opens the list, Down Down move two rows on
# from where it opened and Enter chooses that entry, wholly selected.
# End then drops the selection, Backspace takes the last character and the 9
# is refused: no entry begins with that text, and a name is not a gravity.
# Were End lost, Backspace would take the whole selected text and the 9
# would start a gravity: "9".
SEQUENCE = ("alt+Down", "Down", "Down", "Return", "End", "BackSpace", "9")


def chosen_entry(window):
    """The list's selected row: the entry that Enter chose."""
    chosen = [row.name for row in window.material_list
              if row is not None and has_state(row, pyatspi.STATE_SELECTED)]
    if len(chosen) != 1:
        raise CaseFailure(f"rows selected in the list: {chosen}")
    return chosen[0]


@case
def keys_right_after_a_list_choice_all_land(desk):
    window = MainWindow(desk)
    material = window.material_edit
    outcomes = []
    for run in range(RUNS):
        window.empty_material()
        desk.xdotool("key", "--clearmodifiers", "--delay", KEY_DELAY_MS, *SEQUENCE)
        # Enter closes the list; the keys after it are judged by the text.
        desk.wait(lambda: not has_state(window.material_list, pyatspi.STATE_SHOWING),
                  "the material list to close")
        expected = chosen_entry(window)[:-1]
        try:
            desk.wait_for_text(material, expected, timeout=2)
        except Exception:  # noqa: BLE001 - the text read below says what happened
            pass
        outcomes.append((expected, text_of(material)))
    lost = [(run, text) for run, (expected, text) in enumerate(outcomes) if text != expected]
    print(f"     {RUNS - len(lost)} of {RUNS} runs ended as expected", flush=True)
    if lost:
        raise CaseFailure(f"{len(lost)} of {RUNS} runs lost a key: " +
                          ", ".join(f"run {run} ended {text!r}" for run, text in lost))


@case
def the_same_keys_one_at_a_time(desk):
    # The sequence's keys with time between them, the text read after each
    # step: what the fast runs above are held to.
    window = MainWindow(desk)
    material = window.material_edit
    window.empty_material()
    desk.key("alt+Down")
    desk.wait(lambda: has_state(window.material_list, pyatspi.STATE_SHOWING),
              "the material list to drop down")
    desk.key("Down", "Down", "Return", delay_ms=100)
    desk.wait(lambda: not has_state(window.material_list, pyatspi.STATE_SHOWING),
              "the material list to close")
    # A fresh program's list opens with no row highlighted, so the first
    # Down reaches the first row and the second the second.
    desk.wait_for_text(material, "actinolite 3.00 - 3.44")
    expect(chosen_entry(window), "actinolite 3.00 - 3.44", "the list's selected row")
    desk.key("End", delay_ms=100)
    desk.key("BackSpace", delay_ms=100)
    desk.wait_for_text(material, "actinolite 3.00 - 3.4")
    desk.key("9", delay_ms=100)
    desk.key("Left", delay_ms=100)  # a key after the 9, so that the 9 has been handled
    expect(text_of(material), "actinolite 3.00 - 3.4", "the box after the 9")


if __name__ == "__main__":
    sys.exit(run_script(sys.argv, CASES))
