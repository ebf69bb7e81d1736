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

#include "line_edit_model.h"
#include "material_box_checks.h"
#include "material_entry.h"

namespace {

using quorin::LineEditReplaced;
using quorin::MaterialBoxState;
using quorin::SameBox;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return next_ == size_; }
    bool has(std::size_t n) const { return size_ - next_ >= n; }
    std::uint8_t byte() { return data_[next_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void RequireNothingBroken(const std::string& broken) {
    if (!broken.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string>& entries = quorin::MaterialEntries();
    static const std::vector<std::string> entriesAtStart = entries;
    Input input(data, size);
    if (input.empty()) return 0;

    MaterialBoxState state{"Material", 0, 8, -1, 0};
    const std::uint8_t start = input.byte();
    if (start % 3 == 1) state.selStart = start / 3 % 9, state.selLength = 0;
    if (start % 3 == 2) state = {};
    std::string clipboard;

    while (!input.empty()) {
        const std::uint8_t op = input.byte();
        const int textSize = static_cast<int>(state.text.size());
        const MaterialBoxState before = state;
        if (op < 0xA0) {
            char key = static_cast<char>(op);
            if (op >= 0x80 && op < 0x90) {
                if (input.empty()) break;
                key = static_cast<char>(input.byte());
            } else if (op >= 0x90) {
                key = state.selStart < textSize
                          ? state.text[static_cast<std::size_t>(state.selStart)]
                          : quorin::BackspaceKey;
            }
            const quorin::KeyStroke stroke = quorin::TypeMaterialKey(state, entries, key);
            RequireNothingBroken(quorin::BrokenStroke(before, state, key, stroke));
        } else if (op < 0xA8) {
            state.selStart = 0, state.selLength = textSize;
        } else if (op < 0xC0) {
            if (!input.has(2)) break;
            state.selStart = input.byte() % (textSize + 1);
            state.selLength = input.byte() % (textSize - state.selStart + 1);
        } else if (op < 0xD0) {
            if (input.empty()) break;
            quorin::ChooseMaterialEntry(state, entries, input.byte() % 203);
            Require(state.selectedEntry >= 0 && state.numericMode == before.numericMode);
        } else if (op < 0xD8) {
            if (input.empty()) break;
            std::string pasted;
            for (int n = input.byte() % 16; n > 0 && !input.empty(); --n)
                pasted += static_cast<char>(input.byte());
            const bool fired = quorin::MaterialPaste(state, pasted);
            Require(fired == (!pasted.empty() || before.selLength > 0));
            Require(SameBox(fired ? LineEditReplaced(before, pasted) : before, state));
        } else if (op < 0xE0) {
            const bool fired = quorin::MaterialPaste(state, clipboard);
            Require(fired == (!clipboard.empty() || before.selLength > 0));
            Require(SameBox(fired ? LineEditReplaced(before, clipboard) : before, state));
        } else if (op < 0xE8) {
            const std::string cut = quorin::MaterialCut(state);
            Require(cut == quorin::MaterialCopy(before));
            Require(SameBox(cut.empty() ? before : LineEditReplaced(before, ""), state));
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
            Require(SameBox(fired ? LineEditReplaced(expected, "") : before, state));
        }
        RequireNothingBroken(quorin::BrokenBox(state, entries, entriesAtStart));
    }
    return 0;
}
