/*
 * Turns one key into an edit of a numeric box, or into none. NumericKeyEdit first puts the key to
 * NumericKeyPress, whose '\0' becomes nullopt, and only then builds the edit from the same start
 * and length.
 */
#include "numeric_key.h"

#include <algorithm>

namespace quorin {

std::string_view SelectedText(std::string_view text, int selStart, int selLength) {
    const auto size = static_cast<int>(text.size());
    const int start = std::clamp(selStart, 0, size);
    // Taken after start is clamped, so the upper bound is never negative: with ".000", start 3 and
    // length 9 give length 1.
    const int length = std::clamp(selLength, 0, size - start);
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

char NumericKeyPress(std::string_view text, int selStart, int selLength, char key) {
    if (key == BackspaceKey) return key;
    if (IsDigit(key)) return key;
    if (key == '.') {
        // A point inside the selection is about to be replaced, so it does not
        // count against the new one.
        const bool textHasPoint = text.find('.') != std::string_view::npos;
        const bool selectionHasPoint =
            SelectedText(text, selStart, selLength).find('.') != std::string_view::npos;
        return textHasPoint && !selectionHasPoint ? '\0' : key;
    }
    return '\0';
}

std::optional<TextEdit> NumericKeyEdit(const BoxText& box, char key) {
    const int start = SelectionStart(box);
    const int length = SelectionLength(box);
    if (NumericKeyPress(JudgedText(box.text), start, length, key) == '\0') return std::nullopt;
    // Backspace passes the check as well, so it must leave here or character 8 would be inserted
    // as text.
    if (key == BackspaceKey) return BackspaceEdit(box);
    return TextEdit{start, start + length, std::u16string(1, static_cast<char16_t>(key)), start + 1,
                    start + 1};
}

}  // namespace quorin
