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
// No call trusts its caller: every argument is checked against the buffers
// and the list it refers to, and every error is caught. An exception that
// left an export would trap the module, and a position past the box's text
// would reach memory unchecked; instead the call gives its empty answer and
// quorin_failure() holds the error report, as the desktop reports an error
// that escapes a handler and goes on.
//
//   quorin_box_text(0) ; quorin_material_key(0, 0, -1, 0, 'q')
//     -> {hasText 1, start 0, end 0, replacement "quartz 2.66", anchor 1,
//         caret 11, selectedEntry 142, numericMode 0, changeFires 1}
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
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
// The last call's error report, empty when it succeeded; an answer of its
// own, so that a failure never overwrites what a good call answered.
std::string failure;
Answer failureAnswer;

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
Enum Enumerated(int value, Enum last, const char* what) {
    return static_cast<Enum>(Within(value, 0, static_cast<int>(last), what));
}

int EntryCount() {
    return static_cast<int>(quorin::MaterialEntries().size());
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

int BoxPosition(int position, const char* what) {
    return Within(position, 0, static_cast<int>(boxText.size()), what);
}

// A typed character as JS reads it: its code, or -1 for none.
int CharacterCode(std::optional<char> typed) {
    return typed ? static_cast<unsigned char>(*typed) : -1;
}

// The page puts a box's text before every call that reads it, so the
// buffer's text moves into the call instead of being copied on each stroke.
// The anchor and the caret must lie within that text, as the rules assume.
quorin::BoxText Box(int anchor, int caret) {
    BoxPosition(anchor, "anchor");
    BoxPosition(caret, "caret");
    return {std::move(boxText), anchor, caret};
}

quorin::MaterialView View(int anchor, int caret, int selectedEntry, int numericMode) {
    SelectedEntry(selectedEntry, EntryCount(), "selected entry");
    Within(numericMode, 0, 1, "NumericMode");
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

// The last call's error report as an answer's UTF-8 text, or null when it
// succeeded: the page asks after every call.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_failure() {
    if (failure.empty()) return nullptr;
    failureAnswer = {};
    failureAnswer.kind = Error;
    failureAnswer.text = failure.data();
    failureAnswer.textLength = static_cast<std::int32_t>(failure.size());
    return &failureAnswer;
}

// The buffers the next call reads: the box's text (or a key's), in UTF-16
// units, and the calculation's texts (slots 0 to 2) or the thousands
// separator (slot 0), in UTF-8 bytes. The caller fills what the returned
// pointer addresses.
EMSCRIPTEN_KEEPALIVE char16_t* quorin_box_text(int units) {
    return Checked(
        [units] {
            boxText.assign(static_cast<std::size_t>(Length(units)), u'\0');
            return boxText.data();
        },
        nullptr);
}
EMSCRIPTEN_KEEPALIVE char* quorin_bytes(int slot, int length) {
    return Checked(
        [slot, length] {
            std::string& buffer =
                bytes[Within(slot, 0, static_cast<int>(std::size(bytes)) - 1, "byte slot")];
            buffer.assign(static_cast<std::size_t>(Length(length)), '\0');
            return buffer.data();
        },
        nullptr);
}

// The main window's creation step that concerns numbers: '.' is the decimal
// separator from then on.
EMSCRIPTEN_KEEPALIVE void quorin_create() {
    Checked([] { quorin::SetDecimalSeparator('.'); });
}

// The regional thousands separator as the browser's locale writes it, in
// slot 0; none when the page could not read one, which means ','.
EMSCRIPTEN_KEEPALIVE void quorin_set_thousands_separator(int hasSetting) {
    Checked([hasSetting] {
        quorin::SetThousandsSeparator(Flag(hasSetting, "a setting flag of") ? bytes[0]
                                                                            : std::string(","));
    });
}

// The list's entries, ASCII: entry i's text and length in the answer.
EMSCRIPTEN_KEEPALIVE int quorin_entry_count() {
    return Checked([] { return EntryCount(); }, 0);
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_entry(int index) {
    return Checked(
        [index] {
            const std::string& entry = quorin::MaterialEntries()[Entry(index)];
            answer = {};
            answer.text = entry.data();
            answer.textLength = static_cast<std::int32_t>(entry.size());
            return static_cast<const Answer*>(&answer);
        },
        nullptr);
}

// The key's text is the box-text buffer. The letter is 'A' to 'Z' for a
// letter key, 0 for any other.
EMSCRIPTEN_KEEPALIVE int quorin_typed_character(int namedKey, int letter, int ctrl, int alt) {
    return Checked(
        [=] {
            if (letter != 0) Within(letter, 'A', 'Z', "letter");
            return CharacterCode(quorin::TypedCharacter(quorin::PressedKey{
                Enumerated(namedKey, quorin::NamedKey::BracketRight, "named key"),
                static_cast<char>(letter), boxText, Flag(ctrl, "a Ctrl flag of"),
                Flag(alt, "an Alt flag of")}));
        },
        -1);
}
EMSCRIPTEN_KEEPALIVE int quorin_typed_text() {
    return Checked(
        [] { return CharacterCode(quorin::TypedCharacter(std::u16string_view(boxText))); }, -1);
}

// VolFactor and Width: an edit for an accepted key, none for a rejected one.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_numeric_key(int anchor, int caret, int key) {
    return Checked(
        [=] { return Answered(quorin::NumericKeyEdit(Box(anchor, caret), Character(key))); },
        nullptr);
}

EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_key(int anchor, int caret, int selectedEntry,
                                                       int numericMode, int key) {
    return Checked(
        [=] {
            return Answered(
                quorin::DecideMaterialKey(View(anchor, caret, selectedEntry, numericMode),
                                          quorin::MaterialEntries(), Character(key))
                    .edit);
        },
        nullptr);
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_user_edit(int anchor, int caret,
                                                             int selectedEntry, int numericMode) {
    return Checked(
        [=] {
            return Answered(
                quorin::DecideMaterialUserEdit(View(anchor, caret, selectedEntry, numericMode)));
        },
        nullptr);
}
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_choice(int anchor, int caret, int selectedEntry,
                                                          int numericMode, int index) {
    return Checked(
        [=] {
            return Answered(
                quorin::DecideMaterialChoice(View(anchor, caret, selectedEntry, numericMode),
                                             quorin::MaterialEntries(), Entry(index)));
        },
        nullptr);
}

// Clear Form's reset of the box to its start text, ASCII in slot 0.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_material_clear_form(int anchor, int caret,
                                                              int selectedEntry, int numericMode) {
    return Checked(
        [=] {
            return Answered(quorin::DecideClearForm(View(anchor, caret, selectedEntry, numericMode),
                                                    quorin::BoxUnits(bytes[0])));
        },
        nullptr);
}

// The material list's keys (list_keys.h): the act in the answer's kind
// word, the row it reaches in its selectedEntry word.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_list_key(int open, int selectedEntry, int highlighted,
                                                   int count, int pageRows, int key, int alt,
                                                   int ctrl) {
    return Checked(
        [=] {
            Length(count);
            const quorin::ListState list{
                Flag(open, "an open flag of"), SelectedEntry(selectedEntry, count, "selected row"),
                SelectedEntry(highlighted, count, "highlighted row"), count, PageRows(pageRows)};
            const quorin::ListKeyAnswer decided =
                quorin::DecideListKey(list, Enumerated(key, quorin::ListKey::Tab, "list key"),
                                      Flag(alt, "an Alt flag of"), Flag(ctrl, "a Ctrl flag of"));
            answer = {};
            answer.kind = static_cast<std::int32_t>(decided.act);
            answer.selectedEntry = decided.row;
            return static_cast<const Answer*>(&answer);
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

// VolFactor, Width and the material's text in slots 0 to 2; the kind of
// outcome in the answer's kind word, with the result, the message or the
// error report as its text. An entry outside the list selects nothing, by
// the calculation's own rule, so any entry number is taken.
EMSCRIPTEN_KEEPALIVE const Answer* quorin_calculate(int selectedEntry) {
    using Kind = quorin::CalculationOutcome::Kind;
    return Checked(
        [selectedEntry] {
            try {
                const quorin::CalculationOutcome outcome = quorin::CalculateFromBoxes(
                    bytes[0], bytes[1], selectedEntry, bytes[2], quorin::MaterialCount,
                    [](std::size_t line) { return quorin::MaterialTable()[line]; });
                switch (outcome.kind) {
                    case Kind::NothingToDo:
                        return Calculated(NothingToDo, {});
                    case Kind::InvalidGravity:
                        return Calculated(InvalidGravity,
                                          std::string(quorin::InvalidGravityMessage));
                    case Kind::ResultText:
                        return Calculated(ResultText, outcome.text);
                }
            } catch (const std::exception& error) {
                return Calculated(Error, quorin::ErrorReport(error));
            }
            return Calculated(NothingToDo, {});
        },
        nullptr);
}

}  // extern "C"
