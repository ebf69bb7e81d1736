// Streams of user actions on the material box: typed characters, caret moves
// and selections, list choices, paste, cut, copy and Delete. After every
// action the box must be sound, and a typed key must have done exactly what
// its reported effect says.
//
// Each input byte is one action (some take following bytes):
//   00-7F  type that character           80-8F  type the next byte, any value
//   90-9F  type the character after the caret (continues a completion)
//   A0-A7  select all   A8-BF  select: next two bytes give start and length
//   C0-CF  choose entry (next byte mod 203)
//   D0-D7  paste the next n bytes (n = next byte mod 16)   D8-DF  paste the clipboard
//   E0-E7  cut   E8-EF  copy   F0-FF  Delete
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "material_entry.h"

namespace {

using quorin::KeyEffect;
using quorin::MaterialBoxState;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return next_ == size_; }
    bool Has(std::size_t n) const { return size_ - next_ >= n; }
    std::uint8_t Byte() { return data_[next_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool SameBox(const MaterialBoxState& a, const MaterialBoxState& b) {
    return a.text == b.text && a.selStart == b.selStart && a.selLength == b.selLength &&
           a.selectedEntry == b.selectedEntry;
}

void CheckBox(const MaterialBoxState& s, const std::vector<std::string>& entries,
              const std::vector<std::string>& entriesAtStart) {
    Require(s.numericMode == 0 || s.numericMode == 1);
    Require(!s.text.empty() || s.numericMode == 0);
    Require(s.selStart >= 0 && s.selLength >= 0);
    Require(s.selStart + s.selLength <= static_cast<int>(s.text.size()));
    Require(s.selectedEntry >= -1 && s.selectedEntry < static_cast<int>(entries.size()));
    if (s.selectedEntry >= 0)
        Require(EqualIgnoringCase(s.text, entries[static_cast<std::size_t>(s.selectedEntry)]));
    Require(entries == entriesAtStart);
}

// What a line edit leaves when it replaces the selection with `inserted`;
// every edit of the text by the user also clears the selected entry.
MaterialBoxState Replaced(MaterialBoxState s, const std::string& inserted) {
    s.text.replace(static_cast<std::size_t>(s.selStart), static_cast<std::size_t>(s.selLength),
                   inserted);
    s.selStart += static_cast<int>(inserted.size());
    s.selLength = 0;
    s.selectedEntry = -1;
    return s;
}

// A line edit's insertion and backspace, for the effects the UI leaves to it.
void CheckStroke(const MaterialBoxState& before, const MaterialBoxState& after, char key,
                 quorin::KeyStroke stroke) {
    MaterialBoxState expected = before;
    switch (stroke.effect) {
        case KeyEffect::Rejected:
            Require(SameBox(before, after) && !stroke.changeFired);
            Require(after.numericMode == before.numericMode || after.numericMode == 0);
            return;
        case KeyEffect::Inserted:
            Require(SameBox(Replaced(before, std::string(1, key)), after) && stroke.changeFired);
            return;
        case KeyEffect::Backspaced:
            Require(key == quorin::BackspaceKey);
            if (before.selLength == 0 && before.selStart > 0)
                --expected.selStart, expected.selLength = 1;
            Require(SameBox(Replaced(expected, ""), after) && stroke.changeFired);
            return;
        case KeyEffect::Completed:
            Require(after.selectedEntry >= 0);
            Require(after.selStart + after.selLength == static_cast<int>(after.text.size()));
            Require(stroke.changeFired == (after.selectedEntry != before.selectedEntry));
            return;
    }
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string>& entries = quorin::MaterialEntries();
    static const std::vector<std::string> entriesAtStart = entries;
    Input input(data, size);
    if (input.Empty()) return 0;

    MaterialBoxState state{"Material", 0, 8, -1, 0};
    const std::uint8_t start = input.Byte();
    if (start % 3 == 1) state.selStart = start / 3 % 9, state.selLength = 0;
    if (start % 3 == 2) state = {};
    std::string clipboard;

    while (!input.Empty()) {
        const std::uint8_t op = input.Byte();
        const int textSize = static_cast<int>(state.text.size());
        const MaterialBoxState before = state;
        if (op < 0xA0) {
            char key = static_cast<char>(op);
            if (op >= 0x80 && op < 0x90) {
                if (input.Empty()) break;
                key = static_cast<char>(input.Byte());
            } else if (op >= 0x90) {
                key = state.selStart < textSize
                          ? state.text[static_cast<std::size_t>(state.selStart)]
                          : quorin::BackspaceKey;
            }
            const quorin::KeyStroke stroke = quorin::TypeMaterialKey(state, entries, key);
            CheckStroke(before, state, key, stroke);
        } else if (op < 0xA8) {
            state.selStart = 0, state.selLength = textSize;
        } else if (op < 0xC0) {
            if (!input.Has(2)) break;
            state.selStart = input.Byte() % (textSize + 1);
            state.selLength = input.Byte() % (textSize - state.selStart + 1);
        } else if (op < 0xD0) {
            if (input.Empty()) break;
            quorin::ChooseMaterialEntry(state, entries, input.Byte() % 203);
            Require(state.selectedEntry >= 0 && state.numericMode == before.numericMode);
        } else if (op < 0xD8) {
            if (input.Empty()) break;
            std::string pasted;
            for (int n = input.Byte() % 16; n > 0 && !input.Empty(); --n)
                pasted += static_cast<char>(input.Byte());
            const bool fired = quorin::MaterialPaste(state, pasted);
            Require(fired == (!pasted.empty() || before.selLength > 0));
            Require(SameBox(fired ? Replaced(before, pasted) : before, state));
        } else if (op < 0xE0) {
            const bool fired = quorin::MaterialPaste(state, clipboard);
            Require(fired == (!clipboard.empty() || before.selLength > 0));
            Require(SameBox(fired ? Replaced(before, clipboard) : before, state));
        } else if (op < 0xE8) {
            const std::string cut = quorin::MaterialCut(state);
            Require(cut == quorin::MaterialCopy(before));
            Require(SameBox(cut.empty() ? before : Replaced(before, ""), state));
            if (!cut.empty()) clipboard = cut;
        } else if (op < 0xF0) {
            const std::string copied = quorin::MaterialCopy(state);
            Require(SameBox(before, state));
            if (!copied.empty()) clipboard = copied;
        } else {
            MaterialBoxState expected = before;
            if (expected.selLength == 0) expected.selLength = 1;
            const bool fired = quorin::MaterialDelete(state);
            Require(fired == (before.selLength > 0 || before.selStart < textSize));
            Require(SameBox(fired ? Replaced(expected, "") : before, state));
        }
        CheckBox(state, entries, entriesAtStart);
    }
    return 0;
}
