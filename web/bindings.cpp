// The web page's way into Quorin's plain model: a handful of C functions
// over the very core/ and filters/ that the desktop runs, called by
// quorin_model.js.
//
// A typed interface (embind) would need emscripten's JS runtime in the page
// and make the first key wait while its types are registered; these
// functions take and give plain numbers instead, so the page instantiates
// the module with nothing but the browser's WebAssembly API. The numbers of
// the enumerations and the layout of the answers are model_interface.h's,
// which the build writes out for the page (model_interface.js). Texts cross
// as an address and a length:
//   - a box's text (or a key's) as UTF-16 units (JS string positions), so
//     that every position the model reads or returns is one of the page's
//     own boxes, and characters beyond ASCII pass untouched;
//   - the calculation's texts and the thousands separator as UTF-8 bytes, a
//     NUL among them like any other character;
//   - a call's texts in the model's input area (quorin_input_area), which
//     the page fills for the call; an answer's in memory the model keeps
//     until its next call.
//
// No call trusts its caller: every argument is checked against the input
// area, the texts and the list it refers to, and every error is caught. An
// exception that left an export would trap the module, and a position past
// the box's text would reach memory unchecked; instead the call gives its
// empty answer and quorin_failure() holds the error report, as the desktop
// reports an error that escapes a handler and goes on.
//
//   quorin_material_key("Material" in the input area, 8, 0, 8, -1, 0, 'q')
//     -> EditAnswer {hasText 1, start 0, end 8, replacement "quartz 2.66",
//                    anchor 1, caret 11, selectedEntry 142, numericMode 0}
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error_report.h"
#include "list_keys.h"
#include "material_edit.h"
#include "material_table.h"
#include "model_interface.h"
#include "number_text.h"
#include "numeric_key.h"
#include "typed_key.h"
#include "weight_calculation.h"

namespace {

using quorin::model::CalculationAnswer;
using quorin::model::CalculationKind;
using quorin::model::EditAnswer;
using quorin::model::ListAnswer;
using quorin::model::TextAnswer;

// A text's address as the page passes it: wasm32's unsigned 32 bits.
using Address = std::uintptr_t;

// Room for a key's text and a box's usual one from the start; the page asks
// for more when a call's texts need it, and the area never shrinks.
std::vector<char16_t> inputArea(256);

std::u16string replacement;
std::string calculationText;
EditAnswer editAnswer;
TextAnswer textAnswer;
CalculationAnswer calculationAnswer;
ListAnswer listAnswer;
// The last call's error report, empty when it succeeded; an answer of its
// own, so that a failure never overwrites what a good call answered.
std::string failure;
TextAnswer failureAnswer;

// Runs an export's work; an error of any kind becomes the failure, and the
// export answers `failed`, which the page never reads.
template <class Work>
auto Checked(Work work, decltype(work()) failed) -> decltype(work()) {
    failure.clear();
    try {
        return work();
    } catch (const std::exception& error) {
        failure = quorin::ErrorReport(error);
    } catch (...) {
        // Nothing below throws anything else; should it, the page still
        // hears of it rather than an empty report.
        failure = "Unknown error.";
    }
    return failed;
}

template <class Work>
void Checked(Work work) {
    Checked(
        [&work] {
            work();
            return 0;
        },
        0);
}

// `value` within [low, high], or the caller's mistake, named as the page
// would look for it.
int Within(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw std::out_of_range("The model was called with " + std::string(what) + " " +
                                std::to_string(value) + ", outside " + std::to_string(low) +
                                " to " + std::to_string(high));
    return value;
}

int Length(int units) {
    return Within(units, 0, std::numeric_limits<int>::max(), "a length of");
}

bool Flag(int value, const char* what) {
    return Within(value, 0, 1, what) != 0;
}

// A typed character, one byte as CharacterCode gives it.
char Character(int code) {
    return static_cast<char>(Within(code, 0, 255, "character code"));
}

template <class Enum>
Enum Enumerated(int value, const char* what) {
    return static_cast<Enum>(
        Within(value, 0, static_cast<int>(quorin::model::LastOf<Enum>()), what));
}

// The text a call names by its address and its length in Units, which must
// lie wholly within the input area, at an address that can hold a Unit. The
// call reads nothing else: no text is left over from an earlier call.
template <class Unit>
std::basic_string_view<Unit> Text(Address at, int length, const char* what) {
    Length(length);
    const auto* area = reinterpret_cast<const char*>(inputArea.data());
    const std::size_t areaBytes = inputArea.size() * sizeof(char16_t);
    const Address begin = reinterpret_cast<Address>(area);
    const Address offset = at - begin;  // wraps to beyond the area for an address before it
    if (offset > areaBytes || offset % alignof(Unit) != 0 ||
        static_cast<std::size_t>(length) > (areaBytes - offset) / sizeof(Unit))
        throw std::out_of_range("The model was called with " + std::string(what) + " at " +
                                std::to_string(at) + " of length " + std::to_string(length) +
                                ", outside its input area, " + std::to_string(begin) + " to " +
                                std::to_string(begin + areaBytes));
    return {reinterpret_cast<const Unit*>(area + offset), static_cast<std::size_t>(length)};
}

std::u16string_view Units(Address at, int length, const char* what) {
    return Text<char16_t>(at, length, what);
}

std::string_view Bytes(Address at, int length, const char* what) {
    return Text<char>(at, length, what);
}

// One entry for each line of the table: counted without building the
// entries' texts, which the window's start would otherwise pay for.
constexpr int EntryCount() {
    return static_cast<int>(quorin::MaterialCount);
}

int Entry(int index) {
    return Within(index, 0, EntryCount() - 1, "entry");
}

// An entry or none (-1).
int SelectedEntry(int index, int count, const char* what) {
    return Within(index, -1, count - 1, what);
}

// A page of the list moves at least one row.
int PageRows(int rows) {
    return Within(rows, 1, std::numeric_limits<int>::max(), "a page of");
}

// A typed character as JS reads it: its code, or -1 for none.
int CharacterCode(std::optional<char> typed) {
    return typed ? static_cast<unsigned char>(*typed) : -1;
}

// The box's text as the call names it, with the anchor and the caret within
// it, as the rules assume.
quorin::BoxText Box(Address text, int textLength, int anchor, int caret) {
    const std::u16string_view units = Units(text, textLength, "box text");
    const int last = static_cast<int>(units.size());
    return {std::u16string(units), Within(anchor, 0, last, "anchor"),
            Within(caret, 0, last, "caret")};
}

quorin::MaterialView View(Address text, int textLength, int anchor, int caret, int selectedEntry,
                          int numericMode) {
    SelectedEntry(selectedEntry, EntryCount(), "selected entry");
    Within(numericMode, 0, 1, "NumericMode");
    return {Box(text, textLength, anchor, caret), selectedEntry, numericMode};
}

const EditAnswer* Answered(std::optional<quorin::TextEdit> edit, int selectedEntry = -1,
                           int numericMode = 0) {
    editAnswer = {};
    if (edit) {
        replacement = std::move(edit->replacement);
        editAnswer.hasText = 1;
        editAnswer.start = edit->start;
        editAnswer.end = edit->end;
        editAnswer.anchor = edit->anchor;
        editAnswer.caret = edit->caret;
        editAnswer.replacement = replacement.data();
        editAnswer.replacementLength = static_cast<std::int32_t>(replacement.size());
    }
    editAnswer.selectedEntry = selectedEntry;
    editAnswer.numericMode = numericMode;
    return &editAnswer;
}

// The desktop's box signals a change where the edit says so; nothing on the
// page listens for one, so the answer leaves it out.
const EditAnswer* Answered(quorin::MaterialEdit edit) {
    return Answered(std::move(edit.text), edit.selectedEntry, edit.numericMode);
}

const CalculationAnswer* Calculated(CalculationKind kind, std::string text) {
    calculationText = std::move(text);
    calculationAnswer.kind = static_cast<std::int32_t>(kind);
    calculationAnswer.text = calculationText.data();
    calculationAnswer.textLength = static_cast<std::int32_t>(calculationText.size());
    return &calculationAnswer;
}

}  // namespace

extern "C" {

// The last call's error report as UTF-8 text, or null when it succeeded: the
// page asks after every call.
EMSCRIPTEN_KEEPALIVE const TextAnswer* quorin_failure() {
    if (failure.empty()) return nullptr;
    failureAnswer.text = failure.data();
    failureAnswer.textLength = static_cast<std::int32_t>(failure.size());
    return &failureAnswer;
}

// The input area, at least `bytes` long, where the page puts the texts of
// the calls that follow; its address changes only here. Every text a call
// takes is an address and a length within it.
EMSCRIPTEN_KEEPALIVE const char16_t* quorin_input_area(int bytes) {
    return Checked(
        [bytes] {
            const std::size_t units = (static_cast<std::size_t>(Length(bytes)) + 1) / 2;
            if (units > inputArea.size()) inputArea.resize(units);
            return static_cast<const char16_t*>(inputArea.data());
        },
        nullptr);
}

// The main window's creation step that concerns numbers: '.' is the decimal
// separator from then on.
EMSCRIPTEN_KEEPALIVE void quorin_create() {
    Checked([] { quorin::SetDecimalSeparator('.'); });
}

// The regional thousands separator as the browser's locale writes it; none
// when the page could not read one, which means ','.
EMSCRIPTEN_KEEPALIVE void quorin_set_thousands_separator(Address separator, int separatorLength,
                                                         int hasSetting) {
    Checked([=] {
        const std::string_view setting = Bytes(separator, separatorLength, "separator");
        quorin::SetThousandsSeparator(Flag(hasSetting, "a setting flag of") ? setting : ",");
    });
}

// The list's entries, ASCII.
EMSCRIPTEN_KEEPALIVE int quorin_entry_count() {
    return Checked([] { return EntryCount(); }, 0);
}
EMSCRIPTEN_KEEPALIVE const TextAnswer* quorin_entry(int index) {
    return Checked(
        [index] {
            const std::string& entry = quorin::MaterialEntries()[Entry(index)];
            textAnswer.text = entry.data();
            textAnswer.textLength = static_cast<std::int32_t>(entry.size());
            return static_cast<const TextAnswer*>(&textAnswer);
        },
        nullptr);
}

// A key stroke: the text the key would insert, the key by NamedKey, and the
// letter 'A' to 'Z' for a letter key, 0 for any other.
EMSCRIPTEN_KEEPALIVE int quorin_typed_character(Address text, int textLength, int namedKey,
                                                int letter, int ctrl, int alt) {
    return Checked(
        [=] {
            const std::u16string_view keyText = Units(text, textLength, "key text");
            if (letter != 0) Within(letter, 'A', 'Z', "letter");
            return CharacterCode(quorin::TypedCharacter(
                quorin::PressedKey{Enumerated<quorin::NamedKey>(namedKey, "named key"),
                                   static_cast<char>(letter), std::u16string(keyText),
                                   Flag(ctrl, "a Ctrl flag of"), Flag(alt, "an Alt flag of")}));
        },
        -1);
}
EMSCRIPTEN_KEEPALIVE int quorin_typed_text(Address text, int textLength) {
    return Checked(
        [=] {
            return CharacterCode(quorin::TypedCharacter(Units(text, textLength, "typed text")));
        },
        -1);
}

// VolFactor and Width: an edit for an accepted key, none for a rejected one.
EMSCRIPTEN_KEEPALIVE const EditAnswer* quorin_numeric_key(Address text, int textLength, int anchor,
                                                          int caret, int key) {
    return Checked(
        [=] {
            return Answered(
                quorin::NumericKeyEdit(Box(text, textLength, anchor, caret), Character(key)));
        },
        nullptr);
}

EMSCRIPTEN_KEEPALIVE const EditAnswer* quorin_material_key(Address text, int textLength, int anchor,
                                                           int caret, int selectedEntry,
                                                           int numericMode, int key) {
    return Checked(
        [=] {
            return Answered(quorin::DecideMaterialKey(
                                View(text, textLength, anchor, caret, selectedEntry, numericMode),
                                quorin::MaterialEntries(), Character(key))
                                .edit);
        },
        nullptr);
}
EMSCRIPTEN_KEEPALIVE const EditAnswer* quorin_material_user_edit(Address text, int textLength,
                                                                 int anchor, int caret,
                                                                 int selectedEntry,
                                                                 int numericMode) {
    return Checked(
        [=] {
            return Answered(quorin::DecideMaterialUserEdit(
                View(text, textLength, anchor, caret, selectedEntry, numericMode)));
        },
        nullptr);
}
EMSCRIPTEN_KEEPALIVE const EditAnswer* quorin_material_choice(Address text, int textLength,
                                                              int anchor, int caret,
                                                              int selectedEntry, int numericMode,
                                                              int index) {
    return Checked(
        [=] {
            return Answered(quorin::DecideMaterialChoice(
                View(text, textLength, anchor, caret, selectedEntry, numericMode),
                quorin::MaterialEntries(), Entry(index)));
        },
        nullptr);
}

// Clear Form's reset of the box to its start text.
EMSCRIPTEN_KEEPALIVE const EditAnswer* quorin_material_clear_form(Address text, int textLength,
                                                                  Address startText,
                                                                  int startTextLength, int anchor,
                                                                  int caret, int selectedEntry,
                                                                  int numericMode) {
    return Checked(
        [=] {
            return Answered(quorin::DecideClearForm(
                View(text, textLength, anchor, caret, selectedEntry, numericMode),
                Units(startText, startTextLength, "start text")));
        },
        nullptr);
}

// The material list's keys (list_keys.h): the act, and the row it reaches.
EMSCRIPTEN_KEEPALIVE const ListAnswer* quorin_list_key(int open, int selectedEntry, int highlighted,
                                                       int count, int pageRows, int key, int alt,
                                                       int ctrl) {
    return Checked(
        [=] {
            Length(count);
            const quorin::ListState list{
                Flag(open, "an open flag of"), SelectedEntry(selectedEntry, count, "selected row"),
                SelectedEntry(highlighted, count, "highlighted row"), count, PageRows(pageRows)};
            const quorin::ListKeyAnswer decided =
                quorin::DecideListKey(list, Enumerated<quorin::ListKey>(key, "list key"),
                                      Flag(alt, "an Alt flag of"), Flag(ctrl, "a Ctrl flag of"));
            listAnswer.act = static_cast<std::int32_t>(decided.act);
            listAnswer.row = decided.row;
            return static_cast<const ListAnswer*>(&listAnswer);
        },
        nullptr);
}

EMSCRIPTEN_KEEPALIVE int quorin_material_key_down(int virtualKey, int ctrlHeld) {
    return Checked(
        [=] {
            return static_cast<int>(
                quorin::MaterialKeyDown(virtualKey, Flag(ctrlHeld, "a Ctrl flag of")));
        },
        0);
}

// VolFactor's, Width's and the material box's texts: the kind of outcome,
// with the result, the message or the error report as its text. An entry
// outside the list selects nothing, by the calculation's own rule, so any
// entry number is taken.
EMSCRIPTEN_KEEPALIVE const CalculationAnswer* quorin_calculate(Address volFactor,
                                                               int volFactorLength, Address width,
                                                               int widthLength, Address material,
                                                               int materialLength,
                                                               int selectedEntry) {
    using Kind = quorin::CalculationOutcome::Kind;
    return Checked(
        [=] {
            const std::string_view volFactorText =
                Bytes(volFactor, volFactorLength, "VolFactor text");
            const std::string_view widthText = Bytes(width, widthLength, "Width text");
            const std::string_view materialText = Bytes(material, materialLength, "material text");
            try {
                const quorin::CalculationOutcome outcome = quorin::CalculateFromBoxes(
                    volFactorText, widthText, selectedEntry, materialText, quorin::MaterialCount,
                    [](std::size_t line) { return quorin::MaterialTable()[line]; });
                switch (outcome.kind) {
                    case Kind::NothingToDo:
                        return Calculated(CalculationKind::NothingToDo, {});
                    case Kind::InvalidGravity:
                        return Calculated(CalculationKind::InvalidGravity,
                                          std::string(quorin::InvalidGravityMessage));
                    case Kind::ResultText:
                        return Calculated(CalculationKind::ResultText, outcome.text);
                }
            } catch (const std::exception& error) {
                return Calculated(CalculationKind::Error, quorin::ErrorReport(error));
            }
            return Calculated(CalculationKind::NothingToDo, {});
        },
        nullptr);
}

}  // extern "C"
