// What crosses between the page and its model (bindings.cpp), stated once:
// the enumerations whose numbers the page passes or reads, and the answers
// the model gives, field by field. The build compiles
// write_model_interface.cpp with the model's own compiler and runs it under
// node to write model_interface.js, the page's side, so that every number
// and every offset the page uses is the one the model was compiled with.
//
//   NamedKey::Tab                    -> NamedKey.Tab, 1
//   EditAnswer::caret                -> readEditAnswer(memory, at).caret, the word at 16
//   EditAnswer::replacement, replacementLength
//                                    -> readEditAnswer(memory, at).replacement, a string
//
// Every field of an answer is one 32-bit word: a number (std::int32_t), or a
// text, which is an address followed by the text's length in its own units:
// const char* for UTF-8 bytes, const char16_t* for UTF-16 units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "list_keys.h"
#include "material_entry.h"
#include "typed_key.h"

// The page's numbers are wasm32's: four-byte addresses.
static_assert(sizeof(void*) == 4, "model_interface.h describes the WebAssembly model");

namespace quorin::model {

// What became of a calculation; Error carries the report of an error it
// threw, which the window shows as the desktop's error handler does.
enum class CalculationKind { NothingToDo, InvalidGravity, ResultText, Error };

// A box's edit, or none (hasText 0: the text and the selection stay exactly,
// direction included), and the material box's entry and NumericMode after it.
struct EditAnswer {
    std::int32_t hasText = 0;
    std::int32_t start = 0;  // [start, end) becomes the replacement,
    std::int32_t end = 0;
    std::int32_t anchor = 0;  // then the selection runs from anchor to caret
    std::int32_t caret = 0;
    std::int32_t selectedEntry = -1;
    std::int32_t numericMode = 0;
    const char16_t* replacement = nullptr;
    std::int32_t replacementLength = 0;
};

// A list entry's text, or the last call's error report.
struct TextAnswer {
    const char* text = nullptr;
    std::int32_t textLength = 0;
};

// The result, the invalid-gravity message or the error report.
struct CalculationAnswer {
    std::int32_t kind = 0;  // CalculationKind
    const char* text = nullptr;
    std::int32_t textLength = 0;
};

// What the material list does with a key, and the row it reaches (-1: none).
struct ListAnswer {
    std::int32_t act = 0;  // ListAct
    std::int32_t row = -1;
};

// clang-format off
// Each enumeration as the page names it, its C++ type and its enumerators,
// which count from 0: a call takes 0 to the last one listed.
#define QUORIN_MODEL_ENUMERATIONS(ENUMERATION)                                                   \
    ENUMERATION(NamedKey,         quorin::NamedKey,               QUORIN_MODEL_NAMED_KEYS)         \
    ENUMERATION(ClipboardCommand, quorin::ClipboardCommand,       QUORIN_MODEL_CLIPBOARD_COMMANDS) \
    ENUMERATION(ListKey,          quorin::ListKey,                QUORIN_MODEL_LIST_KEYS)          \
    ENUMERATION(ListAct,          quorin::ListAct,                QUORIN_MODEL_LIST_ACTS)          \
    ENUMERATION(CalculationKind,  quorin::model::CalculationKind, QUORIN_MODEL_CALCULATION_KINDS)

#define QUORIN_MODEL_NAMED_KEYS(X) \
    X(Other) X(Tab) X(Backspace) X(Enter) X(Escape) X(BracketLeft) X(Backslash) X(BracketRight)
#define QUORIN_MODEL_CLIPBOARD_COMMANDS(X) X(None) X(Copy) X(Paste) X(Cut)
#define QUORIN_MODEL_LIST_KEYS(X) \
    X(Other) X(Up) X(Down) X(PageUp) X(PageDown) X(Home) X(End) X(F4) X(Enter) X(Escape) X(Tab)
#define QUORIN_MODEL_LIST_ACTS(X) \
    X(NotTheLists) X(Choose) X(Open) X(Highlight) X(Close) X(CloseChoosing) X(CloseAndGoOn)
#define QUORIN_MODEL_CALCULATION_KINDS(X) X(NothingToDo) X(InvalidGravity) X(ResultText) X(Error)

// Each answer and its fields, in the order they lie in memory.
#define QUORIN_MODEL_ANSWERS(ANSWER)                           \
    ANSWER(EditAnswer,        QUORIN_MODEL_EDIT_FIELDS)        \
    ANSWER(TextAnswer,        QUORIN_MODEL_TEXT_FIELDS)        \
    ANSWER(CalculationAnswer, QUORIN_MODEL_CALCULATION_FIELDS) \
    ANSWER(ListAnswer,        QUORIN_MODEL_LIST_FIELDS)

#define QUORIN_MODEL_EDIT_FIELDS(X) \
    X(hasText) X(start) X(end) X(anchor) X(caret) X(selectedEntry) X(numericMode) \
    X(replacement) X(replacementLength)
#define QUORIN_MODEL_TEXT_FIELDS(X) X(text) X(textLength)
#define QUORIN_MODEL_CALCULATION_FIELDS(X) X(kind) X(text) X(textLength)
#define QUORIN_MODEL_LIST_FIELDS(X) X(act) X(row)
// clang-format on

template <class Enum>
struct Enumerator {
    std::string_view name;
    Enum value;
};

enum class FieldKind { Number, Utf8Text, Utf16Text };

struct Field {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
    FieldKind kind;
};

template <class Type>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<Type, const char*>)
        return FieldKind::Utf8Text;
    else if constexpr (std::is_same_v<Type, const char16_t*>)
        return FieldKind::Utf16Text;
    else
        static_assert(std::is_same_v<Type, std::int32_t>, "an answer's field is a word or a text");
    return FieldKind::Number;
}

// Enumeration<Enum>::name and ::enumerators, and Answer<Type>::name and
// ::fields, from the lists above.
template <class Enum>
struct Enumeration;
template <class Type>
struct Answer;

#define QUORIN_MODEL_ENUMERATOR(enumerator) {#enumerator, Type::enumerator},
#define QUORIN_MODEL_ENUMERATION(jsName, Enum, ENUMERATORS)                                       \
    template <>                                                                                   \
    struct Enumeration<Enum> {                                                                    \
        using Type = Enum;                                                                        \
        static constexpr std::string_view name = #jsName;                                         \
        static constexpr Enumerator<Enum> enumerators[] = {ENUMERATORS(QUORIN_MODEL_ENUMERATOR)}; \
    };
QUORIN_MODEL_ENUMERATIONS(QUORIN_MODEL_ENUMERATION)
#undef QUORIN_MODEL_ENUMERATION
#undef QUORIN_MODEL_ENUMERATOR

#define QUORIN_MODEL_FIELD(field) \
    {#field, offsetof(Type, field), sizeof(Type::field), KindOf<decltype(Type::field)>()},
#define QUORIN_MODEL_ANSWER(Answered, FIELDS)                           \
    template <>                                                         \
    struct Answer<Answered> {                                           \
        using Type = Answered;                                          \
        static constexpr std::string_view name = #Answered;             \
        static constexpr Field fields[] = {FIELDS(QUORIN_MODEL_FIELD)}; \
    };
QUORIN_MODEL_ANSWERS(QUORIN_MODEL_ANSWER)
#undef QUORIN_MODEL_ANSWER
#undef QUORIN_MODEL_FIELD

// An enumerator listed out of its place, or one left out before the last,
// would give the page another enumerator's number.
template <class Enum>
constexpr bool CountsFromZero() {
    int expected = 0;
    for (const auto& enumerator : Enumeration<Enum>::enumerators)
        if (static_cast<int>(enumerator.value) != expected++) return false;
    return true;
}

template <class Enum>
constexpr Enum LastOf() {
    const auto& enumerators = Enumeration<Enum>::enumerators;
    return enumerators[std::size(enumerators) - 1].value;
}

// A field left out, listed out of order or of another size would have the
// page read the wrong word; a text needs its length after it.
template <class Type>
constexpr bool ListedWordByWord() {
    const auto& fields = Answer<Type>::fields;
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(fields); ++i, next += 4) {
        if (fields[i].offset != next || fields[i].size != 4) return false;
        if (fields[i].kind != FieldKind::Number &&
            (i + 1 == std::size(fields) || fields[i + 1].kind != FieldKind::Number))
            return false;
    }
    return next == sizeof(Type);
}

#define QUORIN_MODEL_CHECK_ENUMERATION(jsName, Enum, ENUMERATORS) \
    static_assert(CountsFromZero<Enum>(), #jsName " is listed from 0 in the enumeration's order");
QUORIN_MODEL_ENUMERATIONS(QUORIN_MODEL_CHECK_ENUMERATION)
#undef QUORIN_MODEL_CHECK_ENUMERATION

#define QUORIN_MODEL_CHECK_ANSWER(Answered, FIELDS) \
    static_assert(ListedWordByWord<Answered>(), #Answered " is listed word by word, in order");
QUORIN_MODEL_ANSWERS(QUORIN_MODEL_CHECK_ANSWER)
#undef QUORIN_MODEL_CHECK_ANSWER

}  // namespace quorin::model
