"""The material box after key sequences typed into the real program: the
desktop half of tests/web/tools/list_differential.mjs.

    run_e2e.sh PROGRAM list_sequences.py SEQUENCES.json RESULTS.json

SEQUENCES.json is a list of key sequences in the page's key names ("F4",
"q", "Alt+ArrowDown"). Each runs on a fresh program with the focus in an
empty material box; RESULTS.json gets, per sequence, the box's text, its
selection and whether the list is shown once the program has settled.
"""

import json
import os
import sys
import time

from desktop import CAPTION, Desktop, MainWindow, selection, text_of

# The page's key names as xdotool names them.
XDOTOOL_KEYS = {"ArrowUp": "Up", "ArrowDown": "Down", "PageUp": "Prior", "PageDown": "Next",
                "Enter": "Return", "Backspace": "BackSpace", " ": "space", ".": "period",
                "-": "minus"}


def xdotool_key(key):
    *modifiers, name = key.split("+") if len(key) > 1 else [key]
    return "+".join([modifier.lower() for modifier in modifiers] + [XDOTOOL_KEYS.get(name, name)])


def visible_windows(desk):
    """The dropped-down list is a window of its own beside the program's others."""
    out = desk.run(["xdotool", "search", "--onlyvisible", "--pid", str(desk._program.pid),
                    "--name", ""], check=False)
    return set(out.split())


def box_after(desk, keys):
    window = MainWindow(desk)
    edit = window.material_edit
    desk.activate_window()
    desk.xdotool("key", "--clearmodifiers", "--delay", "30", "Tab", "Tab", "End", "shift+Home",
                 "BackSpace")
    desk.wait_for_text(edit, "")
    closed = visible_windows(desk)
    if keys:
        desk.xdotool("key", "--clearmodifiers", "--delay", "80", *map(xdotool_key, keys),
                     timeout=desk.step_timeout + len(keys) * 0.1)
    time.sleep(0.5)
    selected = selection(edit)
    caret = edit.queryText().caretOffset
    start, end = selected if selected else (caret, caret)
    return {"text": text_of(edit), "start": start, "end": end, "open": bool(visible_windows(desk) - closed)}


def main(argv):
    if len(argv) != 4:
        print(f"usage: run_e2e.sh PROGRAM {argv[0]} SEQUENCES.json RESULTS.json", file=sys.stderr)
        return 2
    program, sequences_file, results_file = argv[1:]
    with open(sequences_file, encoding="utf-8") as source:
        sequences = json.load(source)
    results = []
    with Desktop([os.path.abspath(program)], CAPTION) as desk:
        for index, keys in enumerate(sequences):
            if index > 0:
                desk.restart_program()
            results.append(box_after(desk, keys))
    with open(results_file, "w", encoding="utf-8") as out:
        json.dump(results, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
