/*
 * Converts a box's anchor and caret into a left-to-right range, applies range edits to a copy, and
 * widens Backspace to whole surrogate pairs, counting in UTF-16 units throughout.
 */
#include "box_edit.h"

#include <algorithm>
#include <cstddef>

namespace quorin {

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

int SelectionStart(const BoxText& box) {
    return std::min(box.anchor, box.caret);
}

int SelectionLength(const BoxText& box) {
    return std::max(box.anchor, box.caret) - SelectionStart(box);
}

BoxText Applied(const BoxText& box, const TextEdit& edit) {
    BoxText after{box.text, edit.anchor, edit.caret};
    // start and end index the old text, while the anchor and caret copied above already index the
    // new one.
    after.text.replace(static_cast<std::size_t>(edit.start),
                       static_cast<std::size_t>(edit.end - edit.start), edit.replacement);
    return after;
}

TextEdit BackspaceEdit(const BoxText& box) {
    int start = SelectionStart(box);
    const int end = start + SelectionLength(box);
    if (start == end && start > 0) {
        --start;
        const auto at = [&box](int i) { return box.text[static_cast<std::size_t>(i)]; };
        // In u"a💎" with caret 3, start drops to 2, a low half, then to 1; an unpaired half goes
        // alone. Testing start > 0 first keeps at(start - 1) inside the text.
        if (start > 0 && IsLowSurrogate(at(start)) && IsHighSurrogate(at(start - 1))) --start;
    }
    return {start, end, {}, start, start};
}

std::string JudgedText(std::u16string_view text) {
    std::string judged(text.size(), '?');
    std::transform(text.begin(), text.end(), judged.begin(),
                   [](char16_t unit) { return unit < 0x80 ? static_cast<char>(unit) : '?'; });
    return judged;
}

std::u16string BoxUnits(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace quorin
