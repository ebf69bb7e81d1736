/*
 * Tests the material box on a plain MaterialBoxState, without a window: the entry table, the
 * clipboard shortcuts, the key filter and whole editing sessions. Single keys go through
 * MaterialKeyPress, which answers with the accepted character or '\0' and leaves the text alone.
 * Sessions go through TypeMaterialKey, ChooseMaterialEntry and the line edit model's paste, cut,
 * copy and delete. The steps of a session share one state, so what one step must leave is also
 * where the next one starts. The list positions at the top serve both the table test and the
 * sessions.
 */
#include "material_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "line_edit_model.h"

namespace quorin {
namespace {

// List positions (counted from 0) of the entries the sequences reach.
constexpr int NoEntry = -1;
// An entry added to the table ahead of one of these moves it up by one.
// AreTheTableLinesInTableOrder ties each number to its text, so a stale position shows up there
// and not just as a puzzling failure inside a sequence.
constexpr int Analcime = 10;
constexpr int Anatase = 11;
// The same text as position 11. Only the position tells the two apart, which is how a sequence can
// see that completion picked 11 while 14 had been chosen.
constexpr int AnataseAgain = 14;
constexpr int Calcite = 36;
constexpr int CZ = 56;
constexpr int GGG = 75;
constexpr int Gahnite = 76;
constexpr int Quartz = 142;
constexpr int Sapphire = 151;
constexpr int SOAP = 167;
constexpr int Sodalite = 168;
constexpr int YAG = 198;
constexpr int Yugawaralite = 199;

TEST(MaterialEntries, AreTheTableLinesInTableOrder) {
    const std::vector<std::string>& entries = MaterialEntries();
    // Fatal on a mismatch, because the indexing below goes up to 199 and would read past the end
    // of a shorter vector.
    ASSERT_EQ(entries.size(), 203u);
    EXPECT_EQ(entries.front(), "achroite (tourmaline) 3.03 - 3.10");
    EXPECT_EQ(entries.back(), "zoisite 3.35");
    EXPECT_EQ(entries[4], "albite 2.62");
    EXPECT_EQ(entries[Analcime], "analcime 2.27");
    EXPECT_EQ(entries[Anatase], "anatase 3.90");
    EXPECT_EQ(entries[AnataseAgain], "anatase 3.90");
    EXPECT_EQ(entries[Calcite], "calcite 2.71");
    EXPECT_EQ(entries[CZ], "CZ 5.60 - 6.00");
    EXPECT_EQ(entries[GGG], "GGG 7.02");
    EXPECT_EQ(entries[Gahnite], "gahnite 4.55");
    EXPECT_EQ(entries[Quartz], "quartz 2.66");
    EXPECT_EQ(entries[Sapphire], "sapphire (corundum) 4.00 - 4.10");
    EXPECT_EQ(entries[SOAP], "SOAP 5.50");
    EXPECT_EQ(entries[Sodalite], "sodalite 2.15 - 2.30");
    EXPECT_EQ(entries[YAG], "YAG 4.55");
    EXPECT_EQ(entries[Yugawaralite], "yugawaralite 2.23");
}

TEST(HasTwoSpaces, CountsSpacesAnywhere) {
    struct Case {
        std::string_view text;
        bool expected;
    };
    // The spaces need not be adjacent or at an end: "3 - " has them at 1 and 3. More than two also
    // count, as the three in "3 - 4 " show.
    for (const Case& c :
         {Case{"", false}, Case{"3", false}, Case{" ", false}, Case{"3 -", false}, Case{"  ", true},
          Case{"3 - ", true}, Case{" 3 ", true}, Case{"3 - 4 ", true}}) {
        // The quotes make an empty or blank text visible in the failure message.
        EXPECT_EQ(HasTwoSpaces(c.text), c.expected) << '"' << c.text << '"';
    }
}

// The key codes equal the ASCII capitals, 67 for C, 86 for V and 88 for X. The second argument is
// the Ctrl state, and without it the same codes are no command.
TEST(MaterialKeyDown, CtrlCVXAreTheClipboardCommands) {
    EXPECT_EQ(MaterialKeyDown(67, true), ClipboardCommand::Copy);
    EXPECT_EQ(MaterialKeyDown(86, true), ClipboardCommand::Paste);
    EXPECT_EQ(MaterialKeyDown(88, true), ClipboardCommand::Cut);
    EXPECT_EQ(MaterialKeyDown(90, true), ClipboardCommand::None);  // Ctrl+Z: no undo shortcut
    EXPECT_EQ(MaterialKeyDown(67, false), ClipboardCommand::None);
    EXPECT_EQ(MaterialKeyDown(86, false), ClipboardCommand::None);
}

// The gravity rules alone, NumericMode 1 and a text that is not fresh.
struct GravityKeyCase {
    // Also the generated test's name, so it must be unique in the suite and made of letters,
    // digits and underscores.
    const char* name;
    std::string_view text;
    // Byte offset from 0; with selLength 0 it is the caret, and the key would go in front of the
    // character at this offset.
    int selStart;
    int selLength;
    // A plain char, so a byte such as '\xE9' is negative where char is signed.
    char key;
    bool accepted;
};

// googletest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const GravityKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class GravityRulesTest : public ::testing::TestWithParam<GravityKeyCase> {};

TEST_P(GravityRulesTest, AcceptOrReject) {
    const GravityKeyCase& c = GetParam();
    // The braces fill text, selection start, selection length, selected entry and numeric mode, in
    // that order.
    MaterialBoxState state{std::string(c.text), c.selStart, c.selLength, NoEntry, 1};
    const char result = MaterialKeyPress(state, MaterialEntries(), c.key);
    EXPECT_EQ(result, c.accepted ? c.key : '\0');
    // Even an accepted key must leave mode and text as they were, since this call only judges the
    // key. The sequences check the insertion, through TypeMaterialKey.
    EXPECT_EQ(state.numericMode, 1);
    EXPECT_EQ(state.text, c.text);
}

// Selected characters do not count against a new one, as the key replaces them: in "3-4" a minus
// is accepted over 1+1 but not over 2+1. With a minus in the text, the point cases turn on what
// follows it: "3.5-4" takes a point at 5, "3-4.2" refuses one at 1. After a digit a space needs a
// text without another space, while after a minus one may already be there: "3 -" takes a space at
// 3, "3 - 4" does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, GravityRulesTest,
    ::testing::Values(
        GravityKeyCase{"digit_anywhere", "3.5 - 4", 1, 0, '7', true},
        GravityKeyCase{"digit_over_selection", "3.5 - 4", 2, 5, '0', true},
        GravityKeyCase{"first_minus", "3.5", 3, 0, '-', true},
        GravityKeyCase{"minus_at_start", "3", 0, 0, '-', true},
        GravityKeyCase{"second_minus", "3-4", 3, 0, '-', false},
        GravityKeyCase{"minus_over_selected_minus", "3-4", 1, 1, '-', true},
        GravityKeyCase{"minus_over_selection_without_minus", "3-4", 2, 1, '-', false},
        GravityKeyCase{"point_at_start", "3", 0, 0, '.', true},
        GravityKeyCase{"second_point", "3.5", 3, 0, '.', false},
        GravityKeyCase{"point_over_selected_point", "3.5", 1, 1, '.', true},
        GravityKeyCase{"point_after_minus_with_point_before", "3.5-4", 5, 0, '.', true},
        GravityKeyCase{"point_before_minus_with_point_after", "3-4.2", 1, 0, '.', false},
        GravityKeyCase{"point_before_minus_with_point_before", "3.5-", 3, 0, '.', true},
        GravityKeyCase{"point_over_selected_point_after_minus", "3-4.2", 1, 4, '.', true},
        GravityKeyCase{"space_after_digit", "3", 1, 0, ' ', true},
        GravityKeyCase{"space_after_point", "3.", 2, 0, ' ', true},
        GravityKeyCase{"space_after_minus", "3 -", 3, 0, ' ', true},
        GravityKeyCase{"space_after_minus_without_spaces", "3-4", 2, 0, ' ', true},
        GravityKeyCase{"space_at_start", "3", 0, 0, ' ', false},
        GravityKeyCase{"space_after_space", "3 ", 2, 0, ' ', false},
        GravityKeyCase{"third_space_after_minus", "3 - 4", 3, 0, ' ', false},
        GravityKeyCase{"space_over_selected_space_after_minus", "3 - 4", 3, 1, ' ', true},
        GravityKeyCase{"second_space_after_digit", "3 - 4", 5, 0, ' ', false},
        GravityKeyCase{"space_after_digit_once_text_has_one", "3 -4", 4, 0, ' ', false},
        GravityKeyCase{"space_after_digit_over_selected_space", "3 4", 1, 1, ' ', true},
        GravityKeyCase{"space_after_letter", "quartz 2.665", 6, 0, ' ', false},
        GravityKeyCase{"letter", "3", 1, 0, 'q', false},
        GravityKeyCase{"capital_e", "3", 1, 0, 'E', false},
        GravityKeyCase{"plus", "3", 1, 0, '+', false},
        GravityKeyCase{"ctrl_v", "3", 1, 0, 22, false},
        GravityKeyCase{"non_ascii_byte", "3", 1, 0, '\xE9', false}),
    [](const ::testing::TestParamInfo<GravityKeyCase>& info) { return info.param.name; });

// A session on the byte rules: each user action with the box state it must
// leave. Sessions that keys alone can type, in every edition, are rows of
// tests/key_sequences.json instead; these choose entries by list position,
// select by number or feed the rules bytes no key types.
struct Action {
    // Decides which of the members below are read: Type uses key and effect, Select uses first and
    // second, Choose uses first, and Paste, Cut and Copy use text. Delete needs none.
    enum class Kind { Type, Select, Choose, Paste, Cut, Copy, Delete } kind;
    char key = 0;
    KeyEffect effect = KeyEffect::Rejected;
    int first = 0;               // selection start, or list position
    int second = 0;              // selection length
    // A view, so it must point to something that outlives test registration, such as a string
    // literal; a temporary string would dangle by the time the test runs.
    std::string_view text = {};  // pasted text, or the expected cut/copied text
};

// This and the following builders fill Action by position, so a reordered or inserted member means
// changing them too.
Action Type(char key, KeyEffect effect) {
    return {Action::Kind::Type, key, effect};
}
Action Select(int start, int length) {
    // The empty braces give effect its zero value and not the member's default; the test reads
    // effect for Type alone.
    return {Action::Kind::Select, 0, {}, start, length};
}
Action Choose(int entry) {
    return {Action::Kind::Choose, 0, {}, entry};
}
Action Paste(std::string_view clipboard) {
    return {Action::Kind::Paste, 0, {}, 0, 0, clipboard};
}
Action Cut(std::string_view cut) {
    return {Action::Kind::Cut, 0, {}, 0, 0, cut};
}
Action Copy(std::string_view copied) {
    return {Action::Kind::Copy, 0, {}, 0, 0, copied};
}
Action Delete() {
    return {Action::Kind::Delete};
}

constexpr KeyEffect Rejected = KeyEffect::Rejected;
// Completed means the typed letter stays and the rest of an entry follows it, selected: 'q' over
// "Material" gives "quartz 2.66" with 1+10 selected, so the next key replaces the guess.
constexpr KeyEffect Completed = KeyEffect::Completed;
// The key itself goes in and the selected entry is cleared: 'u' at 1 in "quartz 2.66" gives
// "quuartz 2.66".
constexpr KeyEffect Inserted = KeyEffect::Inserted;
// Reported even when there is nothing to remove: at caret 0 of a chosen "quartz 2.66" the text
// stays, but the entry is cleared and the change handler runs.
constexpr KeyEffect Backspaced = KeyEffect::Backspaced;
constexpr char Backspace = BackspaceKey;

// Whether MaterialChange ran; a caret move or list choice reports nothing.
constexpr std::optional<bool> Fired = true;
constexpr std::optional<bool> Quiet = false;
constexpr std::optional<bool> Unreported = std::nullopt;

// The whole box is spelled out for every step, unchanged values included, so an unwanted side
// effect on the entry or the mode fails at the step that caused it.
struct After {
    std::string_view text;
    int selStart;
    int selLength;
    int selectedEntry;
    // A digit typed over fresh or empty text sets 1, and emptying the text by backspace or cut
    // brings back 0. A list choice keeps the value: after "2", choosing quartz still leaves 1.
    int numericMode;
    // For a completion this follows the selected position and not the text. 'C' over "calcite
    // 2.71" changes the text to "Calcite 2.71" but keeps the entry, so it is Quiet; 'e' in the
    // second anatase leaves equal text but moves from 14 to 11, so it is Fired.
    std::optional<bool> changeFired;
};

struct Step {
    Action action;
    After after;
};

struct Sequence {
    const char* name;
    MaterialBoxState start;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Names a step in the failure trace; the checks are shared by all steps and would not tell
// otherwise which one failed.
std::string Describe(const Action& action) {
    switch (action.kind) {
        case Action::Kind::Type:
            // Backspace is a control character, so it is written as a word. Other keys get their
            // number too, since some are unprintable; the cast makes '\xC9' show as 201 and not as
            // a negative number.
            return action.key == Backspace
                       ? "backspace"
                       : "key " + std::to_string(static_cast<unsigned char>(action.key)) + " '" +
                             std::string(1, action.key) + "'";
        case Action::Kind::Select:
            return "select " + std::to_string(action.first) + "+" + std::to_string(action.second);
        case Action::Kind::Choose:
            return "choose entry " + std::to_string(action.first);
        case Action::Kind::Paste:
            return "paste \"" + std::string(action.text) + '"';
        case Action::Kind::Cut:
            return "cut";
        case Action::Kind::Copy:
            return "copy";
        case Action::Kind::Delete:
            return "delete";
    }
    // Reached only with a value outside Kind. The switch has no default, so a compiler can warn
    // when a new kind is not handled.
    return {};
}

// "Material" as the box starts, wholly selected as after a click into the box.
MaterialBoxState FreshMaterial() {
    return {"Material", 0, 8, NoEntry, 0};
}
// A box with no selection and no chosen entry; `at` is a byte offset from 0 to the length of the
// text.
MaterialBoxState Caret(std::string text, int at, int numericMode = 0) {
    return {std::move(text), at, 0, NoEntry, numericMode};
}

class MaterialSequenceTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(MaterialSequenceTest, EachActionLeavesTheExpectedBox) {
    const std::vector<std::string>& entries = MaterialEntries();
    // A copy, because the steps modify it and the parameter is const.
    MaterialBoxState state = GetParam().start;
    int stepNumber = 0;
    for (const Step& step : GetParam().steps) {
        ++stepNumber;
        const Action& action = step.action;
        // Stays in force until the end of the loop body, so it also labels the state checks after
        // the switch.
        SCOPED_TRACE("step " + std::to_string(stepNumber) + ": " + Describe(action));
        std::optional<bool> fired;
        switch (action.kind) {
            case Action::Kind::Type: {
                const KeyStroke stroke = TypeMaterialKey(state, entries, action.key);
                EXPECT_EQ(stroke.effect, action.effect);
                fired = stroke.changeFired;
                break;
            }
            case Action::Kind::Select:
                // Written straight into the state: moving the caret runs no rule, so the text, the
                // entry and the mode must survive it.
                state.selStart = action.first;
                state.selLength = action.second;
                break;
            case Action::Kind::Choose:
                ChooseMaterialEntry(state, entries, action.first);
                break;
            case Action::Kind::Paste:
                fired = MaterialPaste(state, action.text);
                break;
            case Action::Kind::Cut: {
                const std::string cut = MaterialCut(state);
                EXPECT_EQ(cut, action.text);
                // MaterialCut returns the removed text and no flag; an empty result means nothing
                // was selected and no change was made.
                fired = !cut.empty();
                break;
            }
            case Action::Kind::Copy:
                EXPECT_EQ(MaterialCopy(state), action.text);
                // MaterialCopy takes the state as const, so it cannot cause a change.
                fired = false;
                break;
            case Action::Kind::Delete:
                fired = MaterialDelete(state);
                break;
        }
        // These checks are not fatal, so later steps go on from a wrong state. The first failing
        // step is the one to look at.
        EXPECT_EQ(state.text, step.after.text);
        EXPECT_EQ(state.selStart, step.after.selStart);
        EXPECT_EQ(state.selLength, step.after.selLength);
        EXPECT_EQ(state.selectedEntry, step.after.selectedEntry);
        EXPECT_EQ(state.numericMode, step.after.numericMode);
        // Unreported is an empty optional and skips the check; Select and Choose have no result to
        // put in `fired`.
        if (step.after.changeFired) {
            EXPECT_EQ(fired, step.after.changeFired);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, MaterialSequenceTest, ::testing::Values(
    Sequence{"CZ_cannot_be_typed", FreshMaterial(), {
        {Type('c', Completed), {"calcite 2.71", 1, 11, Calcite, 0, Fired}},
        {Type('z', Rejected), {"calcite 2.71", 1, 11, Calcite, 0, Quiet}},
        {Type('Z', Rejected), {"calcite 2.71", 1, 11, Calcite, 0, Quiet}},
        {Select(0, 12), {"calcite 2.71", 0, 12, Calcite, 0, Unreported}},
        {Type('C', Completed), {"Calcite 2.71", 1, 11, Calcite, 0, Quiet}},
        {Type('z', Rejected), {"Calcite 2.71", 1, 11, Calcite, 0, Quiet}},
        {Choose(CZ), {"CZ 5.60 - 6.00", 0, 14, CZ, 0, Unreported}}}},

    Sequence{"completion_takes_the_first_of_two_equal_entries", FreshMaterial(), {
        {Choose(AnataseAgain), {"anatase 3.90", 0, 12, AnataseAgain, 0, Unreported}},
        {Select(1, 11), {"anatase 3.90", 1, 11, AnataseAgain, 0, Unreported}},
        {Type('n', Completed), {"analcime 2.27", 2, 11, Analcime, 0, Fired}},
        {Choose(AnataseAgain), {"anatase 3.90", 0, 12, AnataseAgain, 0, Unreported}},
        {Select(6, 6), {"anatase 3.90", 6, 6, AnataseAgain, 0, Unreported}},
        {Type('e', Completed), {"anatase 3.90", 7, 5, Anatase, 0, Fired}}}},

    Sequence{"u_inside_a_chosen_entry_is_inserted", FreshMaterial(), {
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 0, Unreported}},
        {Select(1, 0), {"quartz 2.66", 1, 0, Quartz, 0, Unreported}},
        {Type('u', Inserted), {"quuartz 2.66", 2, 0, NoEntry, 0, Fired}}}},

    Sequence{"list_choice_after_a_gravity_keeps_numeric_mode", FreshMaterial(), {
        {Type('2', Inserted), {"2", 1, 0, NoEntry, 1, Fired}},
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 1, Unreported}},
        {Select(11, 0), {"quartz 2.66", 11, 0, Quartz, 1, Unreported}},
        {Type('5', Inserted), {"quartz 2.665", 12, 0, NoEntry, 1, Fired}},
        {Type('q', Rejected), {"quartz 2.665", 12, 0, NoEntry, 1, Quiet}}}},

    Sequence{"wholly_selected_chosen_entry_leaves_numeric_mode", {"3", 0, 1, NoEntry, 1}, {
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 1, Unreported}},
        {Type('q', Completed), {"quartz 2.66", 1, 10, Quartz, 0, Quiet}}}},

    Sequence{"backspace_clears_the_entry_even_when_nothing_is_removed", FreshMaterial(), {
        {Type('q', Completed), {"quartz 2.66", 1, 10, Quartz, 0, Fired}},
        {Type(Backspace, Backspaced), {"q", 1, 0, NoEntry, 0, Fired}},
        {Type(Backspace, Backspaced), {"", 0, 0, NoEntry, 0, Fired}},
        {Type(Backspace, Backspaced), {"", 0, 0, NoEntry, 0, Fired}},
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 0, Unreported}},
        {Select(0, 0), {"quartz 2.66", 0, 0, Quartz, 0, Unreported}},
        {Type(Backspace, Backspaced), {"quartz 2.66", 0, 0, NoEntry, 0, Fired}}}},

    Sequence{"backspace_or_cut_emptying_a_gravity_leaves_numeric_mode", Caret("3", 1, 1), {
        {Type(Backspace, Backspaced), {"", 0, 0, NoEntry, 0, Fired}},
        {Type('3', Inserted), {"3", 1, 0, NoEntry, 1, Fired}},
        {Type('5', Inserted), {"35", 2, 0, NoEntry, 1, Fired}},
        {Select(0, 2), {"35", 0, 2, NoEntry, 1, Unreported}},
        {Cut("35"), {"", 0, 0, NoEntry, 0, Fired}}}},

    Sequence{"clipboard_edits_clear_the_entry", FreshMaterial(), {
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 0, Unreported}},
        {Select(7, 4), {"quartz 2.66", 7, 4, Quartz, 0, Unreported}},
        {Copy("2.66"), {"quartz 2.66", 7, 4, Quartz, 0, Quiet}},
        {Cut("2.66"), {"quartz ", 7, 0, NoEntry, 0, Fired}},
        {Paste("x?-- 9"), {"quartz x?-- 9", 13, 0, NoEntry, 0, Fired}},
        {Select(0, 7), {"quartz x?-- 9", 0, 7, NoEntry, 0, Unreported}},
        {Paste(""), {"x?-- 9", 0, 0, NoEntry, 0, Fired}}}},

    Sequence{"edits_with_nothing_to_remove_change_nothing", FreshMaterial(), {
        {Choose(Quartz), {"quartz 2.66", 0, 11, Quartz, 0, Unreported}},
        {Select(11, 0), {"quartz 2.66", 11, 0, Quartz, 0, Unreported}},
        {Cut(""), {"quartz 2.66", 11, 0, Quartz, 0, Quiet}},
        {Delete(), {"quartz 2.66", 11, 0, Quartz, 0, Quiet}},
        {Paste(""), {"quartz 2.66", 11, 0, Quartz, 0, Quiet}},
        {Select(6, 0), {"quartz 2.66", 6, 0, Quartz, 0, Unreported}},
        {Delete(), {"quartz2.66", 6, 0, NoEntry, 0, Fired}}}},

    Sequence{"clipboard_control_characters_are_rejected", FreshMaterial(), {
        {Type('q', Completed), {"quartz 2.66", 1, 10, Quartz, 0, Fired}},
        {Type(3, Rejected), {"quartz 2.66", 1, 10, Quartz, 0, Quiet}},
        {Type(22, Rejected), {"quartz 2.66", 1, 10, Quartz, 0, Quiet}},
        {Type(24, Rejected), {"quartz 2.66", 1, 10, Quartz, 0, Quiet}},
        {Type(26, Rejected), {"quartz 2.66", 1, 10, Quartz, 0, Quiet}},
        {Select(0, 11), {"quartz 2.66", 0, 11, Quartz, 0, Unreported}},
        {Type('8', Inserted), {"8", 1, 0, NoEntry, 1, Fired}},
        {Type(22, Rejected), {"8", 1, 0, NoEntry, 1, Quiet}}}},

    Sequence{"non_ascii_text_matches_nothing", Caret("\xE9", 1), {
        {Type('a', Rejected), {"\xE9", 1, 0, NoEntry, 0, Quiet}},
        {Select(0, 0), {"\xE9", 0, 0, NoEntry, 0, Unreported}},
        {Type('a', Inserted), {"a\xE9", 1, 0, NoEntry, 0, Fired}},
        {Select(0, 2), {"a\xE9", 0, 2, NoEntry, 0, Unreported}},
        {Type('\xC9', Rejected), {"a\xE9", 0, 2, NoEntry, 0, Quiet}}}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace quorin
