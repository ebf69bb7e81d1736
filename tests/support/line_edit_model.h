// What Qt's line edit does to the material box, for the edits that the
// window leaves to it: copy, paste, cut and Delete (a choice from the list is
// the model's own ChooseMaterialEntry). Tests and fuzzers replay whole user
// sessions on the plain model with these; the window tests check them
// against the real box.
//
// Each change of the text is a user edit (MaterialUserEdit);
// an edit that changes nothing (cut or Delete with nothing to remove, an
// empty paste over no selection) does neither.
//   "quartz 2.66", "2.66" selected, entry quartz: cut -> "quartz ", no entry
//   "3", caret at 0, NumericMode 1: Delete -> "", NumericMode 0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "material_entry.h"
#include "numeric_key.h"

namespace quorin {

namespace line_edit_detail {

// Replaces the selection with `inserted`, the caret after it; the user's
// edit clears the selected entry and the change handler runs.
inline void ReplaceSelectionByUser(MaterialBoxState& state, std::string_view inserted) {
    state.text.replace(static_cast<std::size_t>(state.selStart),
                       static_cast<std::size_t>(state.selLength), inserted);
    state.selStart += static_cast<int>(inserted.size());
    state.selLength = 0;
    MaterialUserEdit(state);
}

}  // namespace line_edit_detail

inline std::string MaterialCopy(const MaterialBoxState& state) {
    return std::string(SelectedText(state.text, state.selStart, state.selLength));
}

// True when the change event fired.
inline bool MaterialPaste(MaterialBoxState& state, std::string_view clipboard) {
    if (clipboard.empty() && state.selLength == 0) return false;
    line_edit_detail::ReplaceSelectionByUser(state, clipboard);
    return true;
}

// The change event fires when the result is not empty.
inline std::string MaterialCut(MaterialBoxState& state) {
    std::string cut = MaterialCopy(state);
    if (!cut.empty()) line_edit_detail::ReplaceSelectionByUser(state, {});
    return cut;
}

// True when the change event fired.
inline bool MaterialDelete(MaterialBoxState& state) {
    if (state.selLength == 0) {
        if (state.selStart >= static_cast<int>(state.text.size())) return false;
        state.selLength = 1;
    }
    line_edit_detail::ReplaceSelectionByUser(state, {});
    return true;
}

}  // namespace quorin
