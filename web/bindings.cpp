// The web page's way into Quorin's plain model: a handful of C functions
// over the very core/ and filters/ that the desktop runs, called by
// quorin_model.js.
//
// A typed interface (embind) would need emscripten's JS runtime in the page
// and make the first key wait while its types are registered; these
// functions take and give plain numbers instead, so the page instantiates
// the module with nothing but the browser's WebAssembly API, and texts cross
// in buffers:
//   - a box's text as UTF-16 units (JS string positions), so that every
//     position the model reads or returns is one of the page's own boxes, and
//     characters beyond ASCII pass untouched;
//   - the calculation's texts and the thousands separator as UTF-8 bytes of a
//     given length, a NUL among them like any other character;
//   - an answer as 32-bit words in a fixed order (Answer), its text as a
//     pointer and a length into memory the model keeps until its next call.
//
//   quorin_box_text(0) ; quorin_material_key(0, 0, -1, 0, 'q')
//     -> {hasText 1, start 0, end 0, replacement "quartz 2.66", anchor 1,
//         caret 11, selectedEntry 162, numericMode 0, changeFires 1}
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "error_report.h"
#include "list_keys.h"
#include "material_edit.h"
#include "material_table.h"
#include "number_text.h"
#include "numeric_key.h"
#include "typed_key.h"
#include "weight_calculation.h"

namespace {

// The numbers quorin_model.js names these by; it holds the same table.
static_assert(static_cast<int>(quorin::NamedKey::Other) == 0 &&
              static_cast<int>(quorin::NamedKey::Tab) == 1 &&
              static_cast<int>(quorin::NamedKey::Backspace) == 2 &&
              static_cast<int>(quorin::NamedKey::Enter) == 3 &&
              static_cast<int>(quorin::NamedKey::Escape) == 4 &&
              static_cast<int>(quorin::NamedKey::BracketLeft) == 5 &&
              static_cast<int>(quorin::NamedKey::Backslash) == 6 &&
              static_cast<int>(quorin::NamedKey::BracketRight) == 7);
static_assert(static_cast<int>(quorin::ClipboardCommand::None) == 0 &&
              static_cast<int>(quorin::ClipboardCommand::Copy) == 1 &&
              static_cast<int>(quorin::ClipboardCommand::Paste) == 2 &&
              static_cast<int>(quorin::ClipboardCommand::Cut) == 3);

static_assert(
    static_cast<int>(quorin::ListKey::Other) == 0 && static_cast<int>(quorin::ListKey::Up) == 1 &&
    static_cast<int>(quorin::ListKey::Down) == 2 &&
    static_cast<int>(quorin::ListKey::PageUp) == 3 &&
    static_cast<int>(quorin::ListKey::PageDown) == 4 &&
    static_cast<int>(quorin::ListKey::Home) == 5 && static_cast<int>(quorin::ListKey::End) == 6 &&
    static_cast<int>(quorin::ListKey::F4) == 7 && static_cast<int>(quorin::ListKey::Enter) == 8 &&
    static_cast<int>(quorin::ListKey::Escape) == 9 && static_cast<int>(quorin::ListKey::Tab) == 10);
static_assert(static_cast<int>(quorin::ListAct::NotTheLists) == 0 &&
              static_cast<int>(quorin::ListAct::Choose) == 1 &&
              static_cast<int>(quorin::ListAct::Open) == 2 &&
              static_cast<int>(quorin::ListAct::Highlight) == 3 &&
              static_cast<int>(quorin::ListAct::Close) == 4 &&
              static_cast<int>(quorin::ListAct::CloseChoosing) == 5 &&
              static_cast<int>(quorin::ListAct::CloseAndGoOn) == 6);

enum CalculationKind : std::int32_t { NothingToDo, InvalidGravity, ResultText, Error };

// The words quorin_model.js reads, in this order. An edit's hasText 0 is "no
// edit": the text and the selection stay exactly.
struct Answer {
    std::int32_t hasText = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t anchor = 0;
    std::int32_t caret = 0;
    std::int32_t selectedEntry = -1;
    std::int32_t numericMode = 0;
    std::int32_t changeFires = 0;
    std::int32_t kind = 0;        // a calculation's CalculationKind
    const void* text = nullptr;   // an edit's replacement (UTF-16), other texts UTF-8
    std::int32_t textLength = 0;  // in units of the text's own kind
};
static_assert(sizeof(void*) == 4 && sizeof(Answer) == 11 * 4);

std::u16string boxText;
std::string bytes[3];
std::u16string replacement;
std::string calculationText;
Answer answer;

// A typed character as JS reads it: its code, or -1 for none.
int CharacterCode(std::optional<char> typed) {
    return typed ? static_cast<unsigned char>(*typed) : -1;
}

// The page puts a box's text before every call that reads it, so the
// buffer's text moves into the call instead of being copied on each stroke.
quorin::BoxText Box(int anchor, int caret) {
    return {std::move(boxText), anchor, caret};
}

quorin::MaterialView View(int anchor, int caret, int selectedEntry, int numericMode) {
    return {Box(anchor, caret), selectedEntry, numericMode};
}

const Answer* Answered(std::optional<quorin::TextEdit> edit, int selectedEntry = -1,
                       int numericMode = 0, bool changeFires = false) {
    answer = {};
    if (edit) {
        replacement = std::move(edit->replacement);
        answer.hasText = 1;
        answer.start = edit->start;
        answer.end = edit->end;
        answer.anchor = edit->anchor;
        answer.caret = edit->caret;
        answer.text = replacement.data();
        answer.textLength = static_cast<std::int32_t>(replacement.size());
    }
    answer.selectedEntry = selectedEntry;
    answer.numericMode = numericMode;
    answer.changeFires = changeFires;
    return &answer;
}

const Answer* Answered(quorin::MaterialEdit edit) {
    return Answered(std::move(edit.text), edit.selectedEntry, edit.numericMode, edit.changeFires);
}

const Answer* Calculated(CalculationKind kind, std::string text) {
    answer = {};
    calculationText = std::move(text);
    answer.kind = kind;
    answer.text = calculationText.data();
    answer.textLength = static_cast<std::int32_t>(calculationText.size());
    return &answer;
}

}  // namespace

extern "C" {

// The buffers the next call reads: the box's text (or a key's), in UTF-16
// units, and the calculation's texts (slots 0 to 2) or the thousands
// separator (slot 0), in UTF-8 bytes. The caller fills what the returned
// pointer addresses.
EMSCRIPTEN_KEEPALIVE char16_t* quorin_box_text(int units) {
    boxText.assign(static_cast<std::size_t>(units), u'\0');
    return boxText.data();
}
EMSCRIPTEN_KEEPALIVE char* quorin_bytes(int slot, int length) {
    bytes[slot].assign(static_cast<std::size_t>(length), '\0');
    return bytes[slot].data();
}

// The main window's creation step that concerns numbers: '.' is the decimal
// separator from then on.
EMSCRIPTEN_KEEPALIVE void quorin_create() {
    quorin::SetDecimalSeparator('.');
}

// The regional thousands separator as the browser's locale writes it, in
// slot 0; none when the page could not read one, which means ','.
EMSCRIPTEN_KEEPALIVE void quorin_set_thousands_separator(int hasSetting) {
    quorin::SetThousandsSeparator(hasSetting ? bytes[0] : std::string(","));
}

// The list's entries, ASCII: entry i's text and length in the answer.
EMSCRIPTEN_KEEPALIVE int quorin_entry_count() {
    return static_cast<int>(quorin::MaterialEntries().size());
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_entry(int index) {
    const std::string& entry = quorin::MaterialEntries().at(static_cast<std::size_t>(index));
    answer = {};
    answer.text = entry.data();
    answer.textLength = static_cast<std::int32_t>(entry.size());
    return &answer;
}

// The key's text is the box-text buffer.
EMSCRIPTEN_KEEPALIVE int quorin_typed_character(int namedKey, int letter, int ctrl, int alt) {
    return CharacterCode(quorin::TypedCharacter(
        quorin::PressedKey{static_cast<quorin::NamedKey>(namedKey), static_cast<char>(letter),
                           boxText, ctrl != 0, alt != 0}));
}
EMSCRIPTEN_KEEPALIVE int quorin_typed_text() {
    return CharacterCode(quorin::TypedCharacter(std::u16string_view(boxText)));
}

// VolFactor and Width: an edit for an accepted key, none for a rejected one.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_numeric_key(int anchor, int caret, int key) {
    return Answered(quorin::NumericKeyEdit(Box(anchor, caret), static_cast<char>(key)));
}

EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_key(int anchor, int caret, int selectedEntry,
                                                       int numericMode, int key) {
    return Answered(quorin::DecideMaterialKey(View(anchor, caret, selectedEntry, numericMode),
                                              quorin::MaterialEntries(), static_cast<char>(key))
                        .edit);
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_user_edit(int anchor, int caret,
                                                             int selectedEntry, int numericMode) {
    return Answered(
        quorin::DecideMaterialUserEdit(View(anchor, caret, selectedEntry, numericMode)));
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_choice(int anchor, int caret, int selectedEntry,
                                                          int numericMode, int index) {
    return Answered(quorin::DecideMaterialChoice(View(anchor, caret, selectedEntry, numericMode),
                                                 quorin::MaterialEntries(), index));
}

// Clear Form's reset of the box to its start text, ASCII in slot 0.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_clear_form(int anchor, int caret,
                                                              int selectedEntry, int numericMode) {
    return Answered(quorin::DecideClearForm(View(anchor, caret, selectedEntry, numericMode),
                                            quorin::BoxUnits(bytes[0])));
}

// The material list's keys (list_keys.h): the act in the answer's kind
// word, the row it reaches in its selectedEntry word.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_list_key(int open, int selectedEntry, int highlighted,
                                                   int count, int pageRows, int key, int alt,
                                                   int ctrl) {
    const quorin::ListKeyAnswer decided =
        quorin::DecideListKey({open != 0, selectedEntry, highlighted, count, pageRows},
                              static_cast<quorin::ListKey>(key), alt != 0, ctrl != 0);
    answer = {};
    answer.kind = static_cast<std::int32_t>(decided.act);
    answer.selectedEntry = decided.row;
    return &answer;
}

EMSCRIPTEN_KEEPALIVE int quorin_material_key_down(int virtualKey, int ctrlHeld) {
    return static_cast<int>(quorin::MaterialKeyDown(virtualKey, ctrlHeld != 0));
}

// VolFactor, Width and the material's text in slots 0 to 2; the kind of
// outcome in the answer's kind word, with the result, the message or the
// error report as its text.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_calculate(int selectedEntry) {
    using Kind = quorin::CalculationOutcome::Kind;
    try {
        const quorin::CalculationOutcome outcome = quorin::CalculateFromBoxes(
            bytes[0], bytes[1], selectedEntry, bytes[2], quorin::MaterialCount,
            [](std::size_t line) { return quorin::MaterialTable()[line]; });
        switch (outcome.kind) {
            case Kind::NothingToDo:
                return Calculated(NothingToDo, {});
            case Kind::InvalidGravity:
                return Calculated(InvalidGravity, std::string(quorin::InvalidGravityMessage));
            case Kind::ResultText:
                return Calculated(ResultText, outcome.text);
        }
    } catch (const std::exception& error) {
        return Calculated(Error, quorin::ErrorReport(error));
    }
    return Calculated(NothingToDo, {});
}

}  // extern "C"
