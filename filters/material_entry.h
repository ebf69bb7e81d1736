// The material box: naming a material (typed with completion, or chosen from
// the list) or typing a gravity, one key at a time, as plain code over the
// box's state. The window reads the box, hands each typed character to
// TypeMaterialKey and carries out what it decided.
//
// Key rules (MaterialKeyPress), on a fresh text (empty or wholly selected):
//   'q'              -> accepted: "quartz 2.66" begins with "q"
//   '3'              -> accepted, NumericMode 1: no entry begins with a digit
//   '.', '-', ' ', 'x' -> rejected: a gravity begins with a digit
// With NumericMode 1 the gravity rules judge instead of the list:
//   "3.5 - 4.2" + digit -> accepted      + ' ', '-', '.' or a letter -> rejected
//   "3" + ' '           -> accepted      "3 " + ' ' -> rejected
//
// The rules' search compares with case, the box's completion without, and
// completion takes the first entry in list order:
//   fresh, 'g'  -> "gGG 7.02", "GG 7.02" selected, entry GGG
//   then 'a'    -> "gahnite 4.55"      but after 'G', 'a' is rejected ("Ga")
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"

namespace quorin {

// The box as the rules read it; the selection always lies within the text.
struct MaterialBoxState {
    std::string text;  // single-byte characters
    int selStart = 0;  // characters before the selection / caret
    int selLength = 0;
    int selectedEntry = -1;  // list position, -1 for none
    int numericMode = 0;
};

// The list entries: the display texts of the material table, in table order.
// Built once.
const std::vector<std::string>& MaterialEntries();

// True when the text is empty or wholly selected: typing starts over.
bool IsFresh(const MaterialBoxState& state);

// "3 - " -> true    "3 -" -> false    "  " -> true
bool HasTwoSpaces(std::string_view text);

// The key-press rules alone: returns key when accepted, '\0' when rejected.
// Sets NumericMode to 0 whenever the list is searched, and to 1 when a digit
// starts a gravity on a fresh text.
char MaterialKeyPress(MaterialBoxState& state, std::span<const std::string> entries, char key);

// The change handler: an empty text leaves gravity entry.
void MaterialChange(MaterialBoxState& state);

// The text changed by the user in any other way than completion or a choice
// from the list (typing, Backspace, Delete, paste, cut, a drop): no entry
// stays selected, and the change handler runs on the new text.
//   "quartz 2.6", entry quartz, NumericMode 0 -> entry none, NumericMode 0
//   "", NumericMode 1                         -> NumericMode 0
void MaterialUserEdit(MaterialBoxState& state);

// Choosing entry `index` from the drop-down list: it becomes the selected
// entry and the text, wholly selected (caret at the end), and the change
// handler runs; NumericMode stays as it was, as the text is never empty.
//   "3.5", NumericMode 1, choose "quartz 2.66" -> "[quartz 2.66]", NumericMode 1
void ChooseMaterialEntry(MaterialBoxState& state, std::span<const std::string> entries, int index);

// The box's own completion of an accepted character (not backspace): the
// first entry in list order that begins with the typed text, ignoring case,
// becomes the selected entry and the text, with the completed rest selected.
// The typed text is the text before the selection followed by the key or,
// with nothing selected, the whole text followed by the key wherever the
// caret stands. Returns false, changing nothing, when no entry begins so;
// changeFired is true when the selected entry changed (MaterialChange ran).
//   "", 'g'  -> true: "gGG 7.02"     "Material", caret 0, 'q' -> false
bool MaterialComplete(MaterialBoxState& state, std::span<const std::string> entries, char key,
                      bool& changeFired);

// What one typed character did to the box. Inserted and Backspaced are
// exactly a line edit's own insertion and backspace: the caret ends after the
// inserted character, or where the removed text began.
enum class KeyEffect { Rejected, Completed, Inserted, Backspaced };
struct KeyStroke {
    KeyEffect effect;
    bool changeFired;  // MaterialChange has run
};

// One typed character through the whole order: the key rules, then completion
// or insertion (or backspace), then MaterialChange when something changed.
//   "Material", caret at 0, 'q'  -> Inserted: "qMaterial", no entry
//   "Material", caret at 8, 'q'  -> Rejected: nothing changes
//   "quartz 2.66", "uartz 2.66" selected, entry quartz, 'u'
//                                -> Completed: "artz 2.66" selected, no change event
KeyStroke TypeMaterialKey(MaterialBoxState& state, std::span<const std::string> entries, char key);

// Ctrl+C, Ctrl+V and Ctrl+X (virtual keys 67, 86, 88, any other modifiers
// too); the control characters they also type are rejected by the key rules.
enum class ClipboardCommand { None, Copy, Paste, Cut };
ClipboardCommand MaterialKeyDown(int virtualKey, bool ctrlHeld);

}  // namespace quorin
