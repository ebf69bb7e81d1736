// The material box's key strokes and edits as the edits each edition applies:
// the model reads the box as the user sees it (text in the box's own units,
// the selection with its direction, the selected entry, NumericMode), runs the
// rules of material_entry.h, and answers with what to change.
//
//   "Material" all selected, 'q' -> Completed: [0, 8) becomes "quartz 2.66",
//                                   anchor 1, caret 11, entry quartz, change fires
//   "12", anchor 2, caret 1, 'x'  -> Rejected: no edit; anchor 2, caret 1 stay
//   "ab💎", caret 4, Backspace    -> Backspaced: [2, 4) removed, caret 2, change fires
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "box_edit.h"
#include "material_entry.h"

namespace quorin {

struct MaterialView {
    BoxText box;
    int selectedEntry = -1;  // list position, -1 for none
    int numericMode = 0;
};

// What becomes of the box. No text edit leaves the text and the selection
// exactly as they are, direction included.
struct MaterialEdit {
    std::optional<TextEdit> text;
    int selectedEntry = -1;
    int numericMode = 0;
    bool changeFires = false;  // MaterialChange has run: the box reports a change
};

struct MaterialKeyEdit {
    KeyEffect effect = KeyEffect::Rejected;
    MaterialEdit edit;
};

// One typed character through TypeMaterialKey. Backspace removes the whole
// character before the caret, as the box's own backspace does.
MaterialKeyEdit DecideMaterialKey(const MaterialView& view, std::span<const std::string> entries,
                                  char key);

// After the box changed its text itself (paste, cut, Delete, a drop): the
// view is the box as it stands now; MaterialUserEdit decides. No text edit.
MaterialEdit DecideMaterialUserEdit(const MaterialView& edited);

// Choosing entry `index` from the list: ChooseMaterialEntry decides.
MaterialEdit DecideMaterialChoice(const MaterialView& view, std::span<const std::string> entries,
                                  int index);

// Clear Form: the box shows `startText` with the caret at its end. No entry
// stays selected, since the box shows none; NumericMode stays as it was. The
// program set the text, so no change fires.
//   "quartz 2.66", quartz, NumericMode 1 -> "Material", caret 8, none, NumericMode 1
MaterialEdit DecideClearForm(const MaterialView& view, std::u16string_view startText);

// The box as the key rules judge it: one byte a unit, the selection from its
// left end, whichever way it was made.
//   "quartz 2.66", anchor 11, caret 1 -> "quartz 2.66", selStart 1, selLength 10
MaterialBoxState RulesState(const MaterialView& view);

// The box once an edit is made (tests and replays; the editions apply edits
// to their own boxes).
MaterialView Applied(const MaterialView& view, const MaterialEdit& edit);

}  // namespace quorin
