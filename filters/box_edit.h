// A box's text and selection as the box itself counts them (UTF-16 units:
// QString positions on the desktop, string positions in the page), and the
// edit that the model hands back for a key stroke. The box applies an edit as
// it stands; text outside the edit's range is never rewritten, so characters
// beyond ASCII, which no rule judges, stay exactly as the user put them.
//
//   u"ab💎", caret 4, Backspace  -> [2, 4) replaced by u"", caret 2
//   u"8", anchor 1, caret 0, a refused key -> no edit: anchor 1, caret 0 stay
#pragma once

#include <string>
#include <string_view>

namespace quorin {

// The selection runs from anchor to caret; the caret is where the user's end
// of it is, so anchor > caret is a selection made backwards.
struct BoxText {
    std::u16string text;
    int anchor = 0;
    int caret = 0;
};

// [start, end) of the text becomes `replacement`, then the selection is
// anchor..caret in the new text.
struct TextEdit {
    int start = 0;
    int end = 0;
    std::u16string replacement;
    int anchor = 0;
    int caret = 0;

    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

int SelectionStart(const BoxText& box);
int SelectionLength(const BoxText& box);

// The box after the edit.
BoxText Applied(const BoxText& box, const TextEdit& edit);

// What Backspace removes: the selection, or else the whole character before
// the caret (both halves of a surrogate pair), the caret where it began.
//   u"a💎b", caret 3  -> [1, 3)      u"ab", anchor 0, caret 2 -> [0, 2)
//   u"ab", caret 0    -> [0, 0): nothing
TextEdit BackspaceEdit(const BoxText& box);

// The text as the key rules read it, position for position: ASCII as it is,
// every other unit as '?', which no rule accepts and no list entry holds.
// The rules only read it; what they write back is ASCII of their own.
std::string JudgedText(std::u16string_view text);

// ASCII text in the box's units.
std::u16string BoxUnits(std::string_view ascii);

}  // namespace quorin
