// Which typed characters the volume factor and width boxes accept: the
// characters of an unsigned decimal number, judged one key at a time against
// the box as it stands before the key is inserted.
//
//   ".000", caret anywhere, '.'          -> rejected (the text has a point)
//   ".000", ".0" selected, '.'           -> '.' (the selected point is replaced)
//   "8", '-' or 'e' or ' ' or Ctrl+V (22) -> rejected
//
// As an edit of the box: an accepted character replaces the selection, the
// caret after it; Backspace removes the selection or the character before
// the caret; a rejected key is no edit, and the selection stays as it was.
//   u"💎💎", caret 3, Backspace  -> [1, 3) removed, caret 1
//   u"1.5", anchor 3, caret 1, '.' -> no edit
#pragma once

#include <optional>
#include <string_view>

#include "box_edit.h"
#include "keys.h"

namespace quorin {

// Returns key when it is accepted, '\0' when it is rejected. selStart is the
// number of characters before the selection (or the caret), selLength the
// number of characters selected.
char NumericKeyPress(std::string_view text, int selStart, int selLength, char key);

// The same rule as the edit that the box applies; nothing for a rejected key.
std::optional<TextEdit> NumericKeyEdit(const BoxText& box, char key);

// The part of text that a typed character replaces, clipped to the text.
std::string_view SelectedText(std::string_view text, int selStart, int selLength);

}  // namespace quorin
