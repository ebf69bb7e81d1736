// What must hold of the material box after any user action, and what one
// typed character must have done, judged against the box before it. Shared
// by the random key-stream test and the key-stream fuzzer; each check returns
// what is wrong, or "" when all holds.
//
//   BrokenBox({"", 0, 0, -1, 1}, ...)  -> "NumericMode is 1 on an empty text"
//   BrokenStroke(before, after, 'x', {KeyEffect::Rejected, true})
//                                      -> "a rejected key fired the change event"
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "material_entry.h"

namespace quorin {

inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The text, the selection and the selected entry; NumericMode is judged apart.
inline bool SameBox(const MaterialBoxState& a, const MaterialBoxState& b) {
    return a.text == b.text && a.selStart == b.selStart && a.selLength == b.selLength &&
           a.selectedEntry == b.selectedEntry;
}

// What a line edit leaves when the user replaces the selection with
// `inserted`: the caret after it, and no entry selected.
inline MaterialBoxState LineEditReplaced(MaterialBoxState s, std::string_view inserted) {
    s.text.replace(static_cast<std::size_t>(s.selStart), static_cast<std::size_t>(s.selLength),
                   inserted);
    s.selStart += static_cast<int>(inserted.size());
    s.selLength = 0;
    MaterialUserEdit(s);
    return s;
}

// A line edit's backspace: the selection, or else the character before the
// caret, removed; no entry selected.
inline MaterialBoxState LineEditBackspaced(MaterialBoxState s) {
    if (s.selLength == 0 && s.selStart > 0) --s.selStart, s.selLength = 1;
    return LineEditReplaced(std::move(s), {});
}

inline std::string BrokenBox(const MaterialBoxState& s, const std::vector<std::string>& entries,
                             const std::vector<std::string>& entriesAtStart) {
    const int size = static_cast<int>(s.text.size());
    if (s.numericMode != 0 && s.numericMode != 1) return "NumericMode is neither 0 nor 1";
    if (s.text.empty() && s.numericMode != 0) return "NumericMode is 1 on an empty text";
    if (s.selStart < 0 || s.selLength < 0 || s.selStart + s.selLength > size)
        return "selection outside the text";
    if (s.selectedEntry < -1 || s.selectedEntry >= static_cast<int>(entries.size()))
        return "selected entry outside the list";
    if (s.selectedEntry >= 0 &&
        !EqualIgnoringCase(s.text, entries[static_cast<std::size_t>(s.selectedEntry)]))
        return "text differs from the selected entry";
    if (entries != entriesAtStart) return "the list changed";
    return {};
}

inline std::string BrokenStroke(const MaterialBoxState& before, const MaterialBoxState& after,
                                char key, const KeyStroke& stroke) {
    switch (stroke.effect) {
        case KeyEffect::Rejected:
            if (!SameBox(before, after)) return "a rejected key changed the box";
            if (after.numericMode != before.numericMode && after.numericMode != 0)
                return "a rejected key set NumericMode to 1";
            if (stroke.changeFired) return "a rejected key fired the change event";
            return {};
        case KeyEffect::Inserted:
            if (!SameBox(LineEditReplaced(before, std::string_view(&key, 1)), after))
                return "insertion differs from a line edit's";
            if (!stroke.changeFired) return "insertion fired no change event";
            return {};
        case KeyEffect::Backspaced:
            if (key != BackspaceKey) return "a character other than backspace backspaced";
            if (!SameBox(LineEditBackspaced(before), after))
                return "backspace differs from a line edit's";
            if (!stroke.changeFired) return "backspace fired no change event";
            return {};
        case KeyEffect::Completed:
            if (after.selectedEntry < 0) return "completion selected no entry";
            if (after.selStart + after.selLength != static_cast<int>(after.text.size()))
                return "completion did not select the rest of the entry";
            if (stroke.changeFired != (after.selectedEntry != before.selectedEntry))
                return "completion's change event does not follow the selected entry";
            return {};
    }
    return "unknown key effect";
}

}  // namespace quorin
