/*
 * Decides what a typed character does to the material box by changing a MaterialBoxState in place.
 * TypeMaterialKey first asks MaterialKeyPress, which judges by the gravity rules or by a search of
 * the entries, depending on numericMode and on whether typing starts over. An accepted key then
 * becomes a backspace, a completion or a plain insertion. The judgement has to come first, since
 * it reads the text and selection as they were before the key. Backspace and insertion end in
 * MaterialUserEdit, which drops the selected entry.
 */
#include "material_entry.h"

#include <algorithm>
#include <cstddef>

#include "material_table.h"
#include "number_text.h"
#include "numeric_key.h"

namespace quorin {

namespace {

// Only 'A' to 'Z' are lowered; every other byte, non-ASCII included, stays,
// so a byte the UI could not map matches no entry.
char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Holds(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

std::string_view SelectedText(const MaterialBoxState& state) {
    // The qualifier is needed: inside this unnamed namespace the one-argument overload hides the
    // three-argument one.
    return quorin::SelectedText(state.text, state.selStart, state.selLength);
}

bool BeginsWithIgnoringCase(std::string_view entry, std::string_view prefix) {
    // The size test must come first, as std::equal reads as many characters of entry as prefix
    // has.
    return entry.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), entry.begin(),
                      [](char a, char b) { return LowerCase(a) == LowerCase(b); });
}

bool SomeEntryBeginsWith(std::span<const std::string> entries, std::string_view prefix) {
    return std::any_of(entries.begin(), entries.end(),
                       [prefix](const std::string& entry) { return entry.starts_with(prefix); });
}

// Replaces the selection with `inserted` and leaves the caret after it, as a
// line edit does.
void ReplaceSelection(MaterialBoxState& state, std::string_view inserted) {
    state.text.replace(static_cast<std::size_t>(state.selStart),
                       static_cast<std::size_t>(state.selLength), inserted);
    state.selStart += static_cast<int>(inserted.size());
    state.selLength = 0;
}

bool IsOneCharacterFloat(char c) {
    return IsValidFloat(std::string_view(&c, 1));
}

// Unless the selection it replaces holds a space, a space may follow a digit
// or '.' only while the text holds no space, and a '-' while it holds one at
// most; it may follow nothing else.
char SpaceRule(const MaterialBoxState& state, char key) {
    const std::string_view selected = SelectedText(state);
    const bool hasPreceding = state.selStart > 0;
    const char preceding =
        hasPreceding ? state.text[static_cast<std::size_t>(state.selStart - 1)] : '\0';
    const bool precedingIsMinus = hasPreceding && preceding == '-';
    const bool precedingIsFloat = hasPreceding && IsOneCharacterFloat(preceding);

    if (!precedingIsMinus && !precedingIsFloat) return '\0';
    // This stops a third space: in "3 - 4" both are used, so another is refused even after a '-'.
    if (HasTwoSpaces(state.text) && !Holds(selected, ' ')) return '\0';
    // "3 -" passes this test, because its last character is '-', and becomes "3 - "; "3 4" fails
    // it.
    if (precedingIsFloat && Holds(state.text, ' ') && !Holds(selected, ' ')) return '\0';
    return key;
}

char GravityRules(const MaterialBoxState& state, char key) {
    const std::string_view text = state.text;
    const std::string_view selected = SelectedText(state);
    if (IsDigit(key)) return key;
    // The selection is about to be replaced, so a '-' inside it does not count against the new
    // one.
    if (key == '-') return Holds(text, '-') && !Holds(selected, '-') ? '\0' : key;
    if (key == '.') {
        if (Holds(selected, '.')) return key;
        // Each side of a range may have its own point: in "3.5 - 4" the search sees " 4" and
        // accepts '.', while "3.5" without a dash is searched whole and refuses it.
        const std::size_t dash = text.find('-');
        const std::string_view afterDash =
            dash == std::string_view::npos ? text : text.substr(dash + 1);
        return Holds(afterDash, '.') ? '\0' : key;
    }
    if (key == ' ') return SpaceRule(state, key);
    return '\0';
}

void Backspace(MaterialBoxState& state) {
    // With nothing selected, the byte before the caret becomes the selection. A character wider
    // than one byte must arrive already selected, as DecideMaterialKey arranges.
    if (state.selLength == 0 && state.selStart > 0) {
        --state.selStart;
        state.selLength = 1;
    }
    ReplaceSelection(state, {});
    MaterialUserEdit(state);
}

}  // namespace

const std::vector<std::string>& MaterialEntries() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. Keeping table order lets a list position serve as a table line number too.
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> list;
        list.reserve(MaterialTable().size());
        for (std::string_view line : MaterialTable()) list.push_back(MaterialDisplayText(line));
        return list;
    }();
    return entries;
}

bool IsFresh(const MaterialBoxState& state) {
    // Comparing lengths is enough: a selection that lies within the text and is as long as it must
    // start at 0.
    return state.text.empty() || state.selLength == static_cast<int>(state.text.size());
}

bool HasTwoSpaces(std::string_view text) {
    const std::size_t first = text.find(' ');
    if (first == std::string_view::npos) return false;
    return Holds(text.substr(first + 1), ' ');
}

char MaterialKeyPress(MaterialBoxState& state, std::span<const std::string> entries, char key) {
    if (key == BackspaceKey) return key;

    // A fresh text skips the gravity rules even in mode 1, so typing 'q' over a wholly selected
    // "3.5" returns to naming a material.
    if (state.numericMode == 1 && !IsFresh(state)) return GravityRules(state, key);

    state.numericMode = 0;
    // The search ignores whatever follows selStart. Lowering the key but not the text before it is
    // why "G" then 'a' searches for "Ga" and finds nothing.
    std::string prefix = state.text.substr(0, static_cast<std::size_t>(state.selStart));
    prefix += LowerCase(key);
    if (SomeEntryBeginsWith(entries, prefix)) return key;
    // Reached when no entry begins with the digit; on a text that is not fresh, such a digit is
    // refused instead of starting a gravity.
    if (IsFresh(state) && IsDigit(key)) {
        state.numericMode = 1;
        return key;
    }
    return '\0';
}

void MaterialChange(MaterialBoxState& state) {
    if (state.text.empty()) state.numericMode = 0;
}

void MaterialUserEdit(MaterialBoxState& state) {
    // Cleared even when the new text equals an entry, so a pasted "quartz 2.66" is calculated from
    // the box's text, not from a table line.
    state.selectedEntry = -1;
    MaterialChange(state);
}

void ChooseMaterialEntry(MaterialBoxState& state, std::span<const std::string> entries, int index) {
    // index must be a position in entries, from 0 to its size less one; -1 for none is not
    // accepted here.
    const std::string& entry = entries[static_cast<std::size_t>(index)];
    state.selectedEntry = index;
    state.text = entry;
    state.selStart = 0;
    state.selLength = static_cast<int>(entry.size());
    MaterialChange(state);
}

bool MaterialComplete(MaterialBoxState& state, std::span<const std::string> entries, char key,
                      bool& changeFired) {
    // With a selection, any text after it is left out of the search and is lost if an entry
    // matches.
    std::string typed = state.selLength > 0
                            ? state.text.substr(0, static_cast<std::size_t>(state.selStart))
                            : state.text;
    typed += key;
    const auto found = std::find_if(
        entries.begin(), entries.end(),
        [&typed](const std::string& entry) { return BeginsWithIgnoringCase(entry, typed); });
    if (found == entries.end()) return false;

    const int entry = static_cast<int>(found - entries.begin());
    // Compared before selectedEntry is overwritten; afterwards the two would be equal and no
    // change would be reported.
    changeFired = entry != state.selectedEntry;
    state.selectedEntry = entry;
    // Keeps the user's own letter case for the typed part and takes the rest from the entry, so
    // the text may differ in case from the entry selected.
    state.text = typed + found->substr(typed.size());
    state.selStart = static_cast<int>(typed.size());
    state.selLength = static_cast<int>(found->size() - typed.size());
    if (changeFired) MaterialChange(state);
    return true;
}

KeyStroke TypeMaterialKey(MaterialBoxState& state, std::span<const std::string> entries, char key) {
    if (MaterialKeyPress(state, entries, key) == '\0') return {KeyEffect::Rejected, false};

    if (key == BackspaceKey) {
        Backspace(state);
        return {KeyEffect::Backspaced, true};
    }

    bool changeFired = false;
    // A failed completion leaves the state untouched, so the insertion below still has the
    // original selection to replace. Gravity digits normally take that path.
    if (MaterialComplete(state, entries, key, changeFired))
        return {KeyEffect::Completed, changeFired};

    ReplaceSelection(state, std::string_view(&key, 1));
    MaterialUserEdit(state);
    return {KeyEffect::Inserted, true};
}

ClipboardCommand MaterialKeyDown(int virtualKey, bool ctrlHeld) {
    // These codes stand for keys, not characters, so the case of the letter plays no part.
    constexpr int KeyC = 67, KeyV = 86, KeyX = 88;
    if (!ctrlHeld) return ClipboardCommand::None;
    switch (virtualKey) {
        case KeyC:
            return ClipboardCommand::Copy;
        case KeyV:
            return ClipboardCommand::Paste;
        case KeyX:
            return ClipboardCommand::Cut;
        default:
            return ClipboardCommand::None;
    }
}

}  // namespace quorin
