// The key sequences of tests/key_sequences.json typed into the model that both
// editions call: each stroke goes through TypedCharacter, then
// DecideMaterialKey or NumericKeyEdit over the box's UTF-16 text, and the
// answer is applied as the box applies it. What a box does on its own (caret
// moves, Delete, the clipboard, the list's Up and Down) is played here the way
// a line edit plays it, with the model's answer to each user edit.
//
// The window, page and desktop tests type the same rows into the real boxes;
// a row that passes here and fails there is a fault of the edition's plumbing,
// one that fails here a fault of the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "material_edit.h"
#include "material_entry.h"
#include "material_table.h"
#include "numeric_key.h"
#include "typed_key.h"
#include "weight_calculation.h"

namespace quorin {
namespace {

struct KeySequence {
    std::u16string_view name;
    std::u16string_view box;
    std::u16string_view start;
    std::u16string_view keys;
    std::u16string_view text;
    bool checksEntry;
    std::u16string_view entry;  // "" for none
    int mode;                   // -1: not checked
    int changes;                // -1: not checked
    std::u16string_view clipboard;
    std::u16string_view volFactor;
    std::u16string_view width;
    std::u16string_view result;  // "": no Calculate
    std::u16string_view skip;    // why the model cannot type the row, "" when it can
};

void PrintTo(const KeySequence& row, std::ostream* out) {
    *out << JudgedText(row.name);
}

const KeySequence Sequences[] = {
#include "key_sequences.inc"
};

// The table's texts are ASCII but for the odd character that a rule refuses,
// which shows as '?' in a message.
std::string Narrow(std::u16string_view text) {
    return JudgedText(text);
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

BoxText Unmarked(std::u16string_view marked) {
    std::u16string text(marked);
    const auto open = text.find(u'[');
    if (open != std::u16string::npos) {
        text.erase(open, 1);
        const auto close = text.find(u']');
        text.erase(close, 1);
        return {text, static_cast<int>(open), static_cast<int>(close)};
    }
    const auto caret = text.find(u'|');
    text.erase(caret, 1);
    return {text, static_cast<int>(caret), static_cast<int>(caret)};
}

std::u16string Marked(const BoxText& box) {
    std::u16string text = box.text;
    const auto start = static_cast<std::size_t>(SelectionStart(box));
    const auto end = start + static_cast<std::size_t>(SelectionLength(box));
    if (start == end) return text.insert(start, 1, u'|');
    text.insert(end, 1, u']');
    return text.insert(start, 1, u'[');
}

// One stroke of the keys column: a character, or "<Ctrl+Shift+Z>" and the like.
struct Stroke {
    std::u16string key;  // the character, or the key's name
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool named = false;
};

std::vector<Stroke> Strokes(std::u16string_view keys) {
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != u'<') {
            const std::size_t units = IsHighSurrogate(keys[i]) ? 2 : 1;
            strokes.push_back({std::u16string(keys.substr(i, units))});
            i += units - 1;
            continue;
        }
        const std::size_t close = keys.find(u'>', i);
        std::u16string_view name = keys.substr(i + 1, close - i - 1);
        Stroke stroke{{}, false, false, false, true};
        for (;;) {
            if (name.starts_with(u"Shift+")) {
                stroke.shift = true, name.remove_prefix(6);
            } else if (name.starts_with(u"Ctrl+")) {
                stroke.ctrl = true, name.remove_prefix(5);
            } else if (name.starts_with(u"Alt+")) {
                stroke.alt = true, name.remove_prefix(4);
            } else {
                break;
            }
        }
        stroke.key = name;
        strokes.push_back(stroke);
        i = close;
    }
    return strokes;
}

// The key as the editions describe it to TypedCharacter.
PressedKey Pressed(const Stroke& stroke) {
    PressedKey pressed;
    pressed.ctrl = stroke.ctrl;
    pressed.alt = stroke.alt;
    if (stroke.key == u"Backspace") {
        pressed.key = NamedKey::Backspace, pressed.text = u"\b";
    } else if (stroke.key == u"Enter") {
        pressed.key = NamedKey::Enter, pressed.text = u"\r";
    } else if (stroke.key == u"Escape") {
        pressed.key = NamedKey::Escape, pressed.text = u"\x1b";
    } else if (stroke.key == u"Tab") {
        pressed.key = NamedKey::Tab, pressed.text = u"\t";
    } else if (stroke.key == u"Delete") {
        pressed.text = u"\x7f";
    } else if (!stroke.named || stroke.key.size() == 1) {
        const char16_t c = stroke.key.front();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (letter) pressed.letter = static_cast<char>(c >= u'a' ? c - u'a' + 'A' : c);
        // A named letter key types its lower case unless Shift is held.
        pressed.text = stroke.key;
        if (stroke.named && letter && !stroke.shift)
            pressed.text = std::u16string(1, static_cast<char16_t>(pressed.letter - 'A' + 'a'));
    }
    return pressed;
}

// The box as a line edit holds it, and what the window keeps beside it.
class Box {
public:
    Box(const KeySequence& row)
        : material_(row.box == u"Material"),
          view_{Unmarked(row.start), -1, 0},
          clipboard_(row.clipboard) {}

    void press(const Stroke& stroke) {
        if (material_ && stroke.ctrl && stroke.key.size() == 1) clipboardCommand(stroke.key[0]);
        if (const std::optional<char> typed = TypedCharacter(Pressed(stroke))) {
            type(*typed);
            return;
        }
        if (stroke.alt) return;  // the window lets no untyped text of Alt's in
        const std::u16string_view key = stroke.key;
        BoxText& box = view_.box;
        const int size = static_cast<int>(box.text.size());
        if (key == u"Home" || key == u"End") {
            moveCaret(key == u"Home" ? 0 : size, stroke.shift);
        } else if (key == u"Left" || key == u"Right") {
            const bool left = key == u"Left";
            int to = left ? before(box.caret) : after(box.caret);
            // Without Shift an arrow first drops the selection at its end
            // on that side, as the browsers' and Qt's line edits do.
            if (!stroke.shift && box.anchor != box.caret)
                to = left ? SelectionStart(box) : SelectionStart(box) + SelectionLength(box);
            moveCaret(to, stroke.shift);
        } else if (key == u"Delete" && !stroke.ctrl && !stroke.shift) {
            int start = SelectionStart(box);
            int end = start + SelectionLength(box);
            if (start == end) end = after(start);
            if (start != end) userEdit(start, end, {});
        } else if (material_ && (key == u"Up" || key == u"Down")) {
            const int next = view_.selectedEntry + (key == u"Down" ? 1 : -1);
            if (next >= 0 && next < static_cast<int>(MaterialEntries().size())) {
                const MaterialEdit chosen = DecideMaterialChoice(view_, MaterialEntries(), next);
                changes_ += chosen.changeFires ? 1 : 0;
                view_ = Applied(view_, chosen);
            }
        } else {
            ADD_FAILURE() << "a key the model's driver does not know: " << Narrow(key);
        }
    }

    const MaterialView& view() const { return view_; }
    int changes() const { return changes_; }

private:
    void type(char typed) {
        if (!material_) {
            if (const std::optional<TextEdit> edit = NumericKeyEdit(view_.box, typed))
                view_.box = Applied(view_.box, *edit);
            return;
        }
        const MaterialKeyEdit decided = DecideMaterialKey(view_, MaterialEntries(), typed);
        changes_ += decided.edit.changeFires ? 1 : 0;
        view_ = Applied(view_, decided.edit);
    }

    // Ctrl+C, Ctrl+V and Ctrl+X do their line edit's work before the
    // control character they type meets the key rules.
    void clipboardCommand(char16_t letter) {
        const char upper = static_cast<char>(letter >= u'a' ? letter - u'a' + 'A' : letter);
        const BoxText& box = view_.box;
        const int start = SelectionStart(box);
        const int end = start + SelectionLength(box);
        const std::u16string selected =
            box.text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        switch (MaterialKeyDown(upper, true)) {
            case ClipboardCommand::None:
                break;
            case ClipboardCommand::Copy:
                if (!selected.empty()) clipboard_ = selected;
                break;
            case ClipboardCommand::Cut:
                if (!selected.empty()) clipboard_ = selected, userEdit(start, end, {});
                break;
            case ClipboardCommand::Paste:
                if (!clipboard_.empty() || start != end) userEdit(start, end, clipboard_);
                break;
        }
    }

    void userEdit(int start, int end, const std::u16string& inserted) {
        view_.box = Applied(
            view_.box, TextEdit{start, end, inserted, start + static_cast<int>(inserted.size()),
                                start + static_cast<int>(inserted.size())});
        if (!material_) return;
        const MaterialEdit decided = DecideMaterialUserEdit(view_);
        changes_ += decided.changeFires ? 1 : 0;
        view_ = Applied(view_, decided);
    }

    void moveCaret(int to, bool select) {
        view_.box.caret = to;
        if (!select) view_.box.anchor = to;
    }

    // The positions one whole character before and after `at`.
    int before(int at) const {
        const std::u16string& t = view_.box.text;
        if (at <= 0) return 0;
        const bool pair = at >= 2 && IsLowSurrogate(t[static_cast<std::size_t>(at - 1)]) &&
                          IsHighSurrogate(t[static_cast<std::size_t>(at - 2)]);
        return at - (pair ? 2 : 1);
    }
    int after(int at) const {
        const std::u16string& t = view_.box.text;
        const int size = static_cast<int>(t.size());
        if (at >= size) return size;
        const bool pair = at + 1 < size && IsHighSurrogate(t[static_cast<std::size_t>(at)]) &&
                          IsLowSurrogate(t[static_cast<std::size_t>(at + 1)]);
        return at + (pair ? 2 : 1);
    }

    bool material_;
    MaterialView view_;
    std::u16string clipboard_;
    int changes_ = 0;
};

class KeySequenceTest : public ::testing::TestWithParam<KeySequence> {};

TEST_P(KeySequenceTest, LeavesTheBoxAsTheTableSays) {
    const KeySequence& row = GetParam();
    if (!row.skip.empty()) GTEST_SKIP() << Narrow(row.skip);
    Box box(row);
    for (const Stroke& stroke : Strokes(row.keys)) box.press(stroke);
    const MaterialView& view = box.view();

    EXPECT_EQ(Narrow(Marked(view.box)), Narrow(row.text));
    EXPECT_TRUE(Marked(view.box) == row.text) << "the text beyond ASCII differs";
    if (row.checksEntry) {
        const std::string entry =
            view.selectedEntry < 0
                ? ""
                : MaterialEntries()[static_cast<std::size_t>(view.selectedEntry)];
        EXPECT_EQ(entry, Narrow(row.entry)) << "selected entry " << view.selectedEntry;
    }
    if (row.mode >= 0) {
        EXPECT_EQ(view.numericMode, row.mode) << "NumericMode";
    }
    if (row.changes >= 0) {
        EXPECT_EQ(box.changes(), row.changes) << "change events";
    }
    if (!row.result.empty()) {
        const CalculationOutcome outcome = CalculateFromBoxes(
            Narrow(row.volFactor), Narrow(row.width), view.selectedEntry, JudgedText(view.box.text),
            MaterialCount, [](std::size_t line) { return MaterialTable()[line]; });
        EXPECT_EQ(outcome.kind, CalculationOutcome::Kind::ResultText);
        EXPECT_EQ(outcome.text, Narrow(row.result));
    }
}

std::string TestName(const ::testing::TestParamInfo<KeySequence>& info) {
    std::string name = Narrow(info.param.name);
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, KeySequenceTest, ::testing::ValuesIn(Sequences), TestName);

// The table's own sense: names that tell rows apart, and marks that parse.
TEST(KeySequenceTable, RowsAreNamedOnceAndMarkedOnce) {
    std::vector<std::u16string_view> names;
    for (const KeySequence& row : Sequences) {
        names.push_back(row.name);
        for (const std::u16string_view marked : {row.start, row.text}) {
            const auto marks = std::count_if(marked.begin(), marked.end(), [](char16_t c) {
                return c == u'|' || c == u'[' || c == u']';
            });
            EXPECT_TRUE(marks == 1 || (marks == 2 && marked.find(u'[') < marked.find(u']')))
                << Narrow(row.name) << ": " << Narrow(marked);
        }
        EXPECT_TRUE(row.box == u"Material" || row.box == u"VolFactor" || row.box == u"Width")
            << Narrow(row.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace quorin
