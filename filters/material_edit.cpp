/*
 * Runs the key rules on a one-byte-per-unit copy of the box and turns what they did into a single
 * replacement in the box's own units. The Decide functions for keys, user edits and list choices
 * build that copy with RulesState, let the rules change it, and pack the result with Decided;
 * clearing the form needs no rules. Since the copy holds '?' for non-ASCII units, edits carry
 * positions and new text, not the whole copy.
 */
#include "material_edit.h"

#include <string_view>
#include <utility>

namespace quorin {

MaterialBoxState RulesState(const MaterialView& view) {
    return {JudgedText(view.box.text), SelectionStart(view.box), SelectionLength(view.box),
            view.selectedEntry, view.numericMode};
}

namespace {

MaterialEdit Decided(const MaterialBoxState& state, std::optional<TextEdit> text,
                     bool changeFires) {
    return {std::move(text), state.selectedEntry, state.numericMode, changeFires};
}

}  // namespace

MaterialKeyEdit DecideMaterialKey(const MaterialView& view, std::span<const std::string> entries,
                                  char key) {
    MaterialBoxState state = RulesState(view);
    if (key == BackspaceKey) {
        // The rules' backspace removes the selection; a character beyond the
        // BMP, two units in the box, goes as one, as the box's own backspace
        // takes it.
        const TextEdit removed = BackspaceEdit(view.box);
        // For u"ab💎" with caret 4 this selects [2, 4), so the rules remove both halves; left with
        // an empty selection they would take one unit.
        state.selStart = removed.start;
        state.selLength = removed.end - removed.start;
    }
    // The edit's range must be in old positions, and TypeMaterialKey overwrites the state's text
    // and selection.
    const MaterialBoxState before = state;
    const int size = static_cast<int>(before.text.size());
    const KeyStroke stroke = TypeMaterialKey(state, entries, key);

    std::optional<TextEdit> text;
    const int start = before.selStart;
    const int end = before.selStart + before.selLength;
    switch (stroke.effect) {
        case KeyEffect::Rejected:
            break;
        case KeyEffect::Inserted:
            text = TextEdit{start, end, std::u16string(1, static_cast<char16_t>(key)), start + 1,
                            start + 1};
            break;
        case KeyEffect::Backspaced:
            text = TextEdit{start, end, {}, start, start};
            break;
        case KeyEffect::Completed: {
            // The typed text stays; what follows it becomes the rest of the
            // entry, selected.
            const int typedEnd = before.selLength > 0 ? start : size;
            // Typing 'u' over the selected "uartz 2.66" in "quartz 2.66" gives typedEnd 1: [1, 11)
            // becomes "uartz 2.66", anchor 2, caret 11. Ending at size also drops text after the
            // selection, as the completion does.
            text = TextEdit{
                typedEnd, size,
                BoxUnits(std::string_view(state.text).substr(static_cast<std::size_t>(typedEnd))),
                state.selStart, state.selStart + state.selLength};
            break;
        }
    }
    // numericMode is passed on even for a rejected key, because the rules may have reset it before
    // refusing.
    return {stroke.effect, Decided(state, std::move(text), stroke.changeFired)};
}

MaterialEdit DecideMaterialUserEdit(const MaterialView& edited) {
    MaterialBoxState state = RulesState(edited);
    MaterialUserEdit(state);
    return Decided(state, std::nullopt, true);
}

MaterialEdit DecideMaterialChoice(const MaterialView& view, std::span<const std::string> entries,
                                  int index) {
    MaterialBoxState state = RulesState(view);
    ChooseMaterialEntry(state, entries, index);
    const int size = static_cast<int>(view.box.text.size());
    // The range covers the old text, so size is taken from the view, while the new selection has
    // the entry's length.
    return Decided(state, TextEdit{0, size, BoxUnits(state.text), 0, state.selLength}, true);
}

MaterialEdit DecideClearForm(const MaterialView& view, std::u16string_view startText) {
    const int size = static_cast<int>(view.box.text.size());
    const int end = static_cast<int>(startText.size());
    return {TextEdit{0, size, std::u16string(startText), end, end}, -1, view.numericMode, false};
}

MaterialView Applied(const MaterialView& view, const MaterialEdit& edit) {
    return {edit.text ? Applied(view.box, *edit.text) : view.box, edit.selectedEntry,
            edit.numericMode};
}

}  // namespace quorin
