// The model's answers as edits of the box as its edition counts it (UTF-16
// units): what a key, a user edit and a list choice change, and what they
// leave exactly as it was.
#include "material_edit.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "numeric_key.h"
#include "typed_key.h"

namespace quorin {

// Shows the replaced range half open, as start and end count it, then where the selection ends up.
// Text beyond ASCII prints as '?', so two edits may print alike and still compare unequal. It
// stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const TextEdit& edit) {
    return out << "[" << edit.start << ", " << edit.end << ") <- \"" << JudgedText(edit.replacement)
               << "\" anchor " << edit.anchor << " caret " << edit.caret;
}

namespace {

constexpr int NoEntry = -1;
// The row of "quartz 2.66", whose 11 units explain the carets at 11 in the cases below.
constexpr int Quartz = 142;
constexpr char Backspace = BackspaceKey;
// Encoded as the halves D83D and DC8E, so one character on the screen moves every later position
// by two.
const std::u16string Gem = u"\U0001F48E";  // two units

// Deleting half a pair would leave text that is not valid UTF-16, so with a bare caret the edit
// reaches back over both halves: in "ab" and a gem with the caret at 4 it removes 2 to 4. A lone
// half counts as one unit, and the pairs U+10000 and U+10FFFF test the ends of both surrogate
// ranges. A selection is removed exactly as it stands, even when it ends inside a pair.
TEST(BackspaceEdit, RemovesTheSelectionOrTheWholeCharacterBeforeTheCaret) {
    // A box reads text, anchor, caret, and an edit reads start, end, replacement, anchor, caret. A
    // caret below the anchor is a backward selection, which the edit must still give as start
    // before end.
    struct Case {
        const char* name;
        BoxText box;
        TextEdit expected;
    };
    // clang-format off
    const Case cases[] = {
        {"one ASCII character",                {u"ab", 2, 2},             {1, 2, {}, 1, 1}},
        {"both halves of a surrogate pair",    {u"ab" + Gem, 4, 4},       {2, 4, {}, 2, 2}},
        {"the last pair there is, U+10FFFF",   {u"a\U0010FFFF", 3, 3},   {1, 3, {}, 1, 1}},
        {"the first pair there is, U+10000",   {u"a\U00010000", 3, 3},   {1, 3, {}, 1, 1}},
        {"the pair before the caret only",     {Gem + Gem, 2, 2},         {0, 2, {}, 0, 0}},
        {"a lone low half alone",              {u"a\xDC00", 2, 2},        {1, 2, {}, 1, 1}},
        {"a lone high half alone",             {u"a\xD83D", 2, 2},        {1, 2, {}, 1, 1}},
        {"a backward selection",               {u"abc", 3, 1},            {1, 3, {}, 1, 1}},
        {"a selection ending inside a pair",   {u"a" + Gem, 0, 2},        {0, 2, {}, 0, 0}},
        {"nothing at the start",               {u"ab", 0, 0},             {0, 0, {}, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(BackspaceEdit(c.box), c.expected) << c.name;
}

// A key that is let in gives an edit, and a refused one gives no edit at all, which is how the
// box's selection and its direction survive. In ".000" selected from 4 back to 1, '5' replaces 1
// to 4 and leaves ".5" with the caret at 2. In "1.5" with the 1 selected the point is refused,
// since the text that would stay already has one. Positions stay in UTF-16 units: after a gem and
// "8" the caret is at 3, so a point goes in there and leaves it at 4.
TEST(NumericKeyEdit, AppliesTheKeyRuleAsAnEdit) {
    struct Case {
        const char* name;
        BoxText box;
        char key;
        // std::nullopt means the key is refused. That differs from an edit that removes and
        // inserts nothing, such as the one BackspaceEdit gives at the start of the text.
        std::optional<TextEdit> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"digit at the caret",                       {u"12", 1, 1},        '5', TextEdit{1, 1, u"5", 2, 2}},
        {"digit over a backward selection",          {u".000", 4, 1},      '5', TextEdit{1, 4, u"5", 2, 2}},
        {"refused point keeps a backward selection", {u"1.5", 1, 0},       '.', std::nullopt},
        {"refused letter",                           {u"8", 1, 1},         'x', std::nullopt},
        {"Backspace removes a pasted gem whole",     {Gem + Gem, 4, 4},    Backspace, TextEdit{2, 4, {}, 2, 2}},
        {"a gem before the caret is no point",       {Gem + u"8", 3, 3},   '.', TextEdit{3, 3, u".", 4, 4}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(NumericKeyEdit(c.box, c.key), c.expected) << c.name;
}

// A completion writes only what follows the text already typed and selects the part the user did
// not type: 'q' over "Material" puts in all of "quartz 2.66" with 1 to 11 selected, and 'u' after
// "q" adds "uartz 2.66" with 2 to 11 selected. No text edit does not mean that nothing changes:
// 'x' on a wholly selected "3.5" is refused, yet NumericMode drops from 1 to 0. So a caller must
// apply the answer of a refused key too.
TEST(DecideMaterialKey, AnswersWithTheEditTheBoxMakes) {
    // The last four fields are what the box must hold or do after the key, not what changed: entry
    // and mode are given even where they stay the same. The change handler runs in the cases that
    // edit the text and in none of the refused ones.
    struct Case {
        const char* name;
        MaterialView view;
        char key;
        KeyEffect effect;
        std::optional<TextEdit> text;
        int entry;
        int mode;
        bool fires;
    };
    // clang-format off
    const Case cases[] = {
        {"completion over a backward selection",
         {{u"Material", 8, 0}, NoEntry, 0}, 'q', KeyEffect::Completed,
         TextEdit{0, 8, u"quartz 2.66", 1, 11}, Quartz, 0, true},
        {"completion after the typed text",
         {{u"q", 1, 1}, NoEntry, 0}, 'u', KeyEffect::Completed,
         TextEdit{1, 1, u"uartz 2.66", 2, 11}, Quartz, 0, true},
        {"a refused key in a gravity keeps the backward selection",
         {{u"12", 2, 1}, NoEntry, 1}, 'x', KeyEffect::Rejected, std::nullopt, NoEntry, 1, false},
        {"Ctrl+C's character is refused and keeps the selection",
         {{u"12", 2, 1}, NoEntry, 1}, 3, KeyEffect::Rejected, std::nullopt, NoEntry, 1, false},
        {"a refused key on a fresh text still leaves gravity entry",
         {{u"3.5", 3, 0}, NoEntry, 1}, 'x', KeyEffect::Rejected, std::nullopt, NoEntry, 0, false},
        {"a digit replaces a backward selection in a gravity",
         {{u"12", 2, 1}, NoEntry, 1}, '5', KeyEffect::Inserted, TextEdit{1, 2, u"5", 2, 2}, NoEntry, 1, true},
        {"Backspace removes a pasted gem whole",
         {{u"ab" + Gem, 4, 4}, NoEntry, 0}, Backspace, KeyEffect::Backspaced,
         TextEdit{2, 4, {}, 2, 2}, NoEntry, 0, true},
        {"Backspace emptying the box of a gem leaves gravity entry",
         {{Gem, 2, 2}, NoEntry, 1}, Backspace, KeyEffect::Backspaced,
         TextEdit{0, 2, {}, 0, 0}, NoEntry, 0, true},
        {"a letter before a gem is inserted, the gem stays",
         {{Gem, 0, 0}, Quartz, 0}, 'q', KeyEffect::Inserted, TextEdit{0, 0, u"q", 1, 1}, NoEntry, 0, true},
        {"a gem before the caret matches no entry",
         {{Gem, 2, 2}, NoEntry, 0}, 'q', KeyEffect::Rejected, std::nullopt, NoEntry, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The view is passed as it stood before the key, and the answer is only compared, not
        // applied, so the cases are independent of each other.
        const MaterialKeyEdit decided = DecideMaterialKey(c.view, MaterialEntries(), c.key);
        EXPECT_EQ(decided.effect, c.effect) << c.name;
        // Compares the optionals whole, so an edit that should not be there fails just as a wrong
        // one does.
        EXPECT_EQ(decided.edit.text, c.text) << c.name;
        EXPECT_EQ(decided.edit.selectedEntry, c.entry) << c.name;
        EXPECT_EQ(decided.edit.numericMode, c.mode) << c.name;
        EXPECT_EQ(decided.edit.changeFires, c.fires) << c.name;
    }
}

// The box's own edits (paste, cut, Delete, a drop) have already changed the
// text when the model is asked: it changes no text, clears the entry and
// runs the change handler.
TEST(DecideMaterialUserEdit, ClearsTheEntryAndRunsTheChangeHandler) {
    // The view is the box after its own edit, so the first case holds "quartz " with the cut
    // already done while the entry is still 142. Asking the model before the edit would test the
    // wrong text.
    struct Case {
        const char* name;
        MaterialView edited;
        int mode;
    };
    // clang-format off
    const Case cases[] = {
        {"cut inside an entry",           {{u"quartz ", 7, 7}, Quartz, 0},   0},
        {"text kept in gravity entry",    {{u"3.", 2, 2}, NoEntry, 1},       1},
        {"emptied: gravity entry ends",   {{u"", 0, 0}, NoEntry, 1},         0},
        {"a pasted gem, selection kept",  {{u"ab" + Gem, 4, 0}, Quartz, 1},  1},
    };
    // clang-format on
    for (const Case& c : cases) {
        const MaterialEdit decided = DecideMaterialUserEdit(c.edited);
        // No text edit also means that the selection is left alone: the pasted gem case is
        // selected backwards from 4 to 0 and must stay so.
        EXPECT_EQ(decided.text, std::nullopt) << c.name;
        EXPECT_EQ(decided.selectedEntry, NoEntry) << c.name;
        // Gravity entry ends only when the edit has emptied the box: "3." keeps mode 1 and "" goes
        // to 0. Text that is no gravity, such as the pasted gem, does not end it.
        EXPECT_EQ(decided.numericMode, c.mode) << c.name;
        EXPECT_TRUE(decided.changeFires) << c.name;
    }
}

// A choice replaces the whole text, whatever part of it was selected, and selects the new text
// forwards from 0 to 11. Choosing the entry that is already there gives the same full edit and
// runs the change handler again, so a caller cannot take a change event as proof that the text
// differs.
TEST(DecideMaterialChoice, PutsTheEntryInWhollySelected) {
    struct Case {
        const char* name;
        MaterialView view;
        // Not optional, unlike in the key cases: a choice of a valid row has an edit to make even
        // when the text stays the same.
        TextEdit text;
    };
    // clang-format off
    const Case cases[] = {
        {"over a gravity, NumericMode stays", {{u"3.5", 1, 1}, NoEntry, 1},       {0, 3, u"quartz 2.66", 0, 11}},
        {"over a gem and a backward selection", {{u"a" + Gem, 3, 0}, NoEntry, 0}, {0, 3, u"quartz 2.66", 0, 11}},
        {"over the same entry",               {{u"quartz 2.66", 0, 11}, Quartz, 0}, {0, 11, u"quartz 2.66", 0, 11}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const MaterialEdit decided = DecideMaterialChoice(c.view, MaterialEntries(), Quartz);
        EXPECT_EQ(decided.text, c.text) << c.name;
        EXPECT_EQ(decided.selectedEntry, Quartz) << c.name;
        // Compared with the mode of the incoming view, because a choice made during gravity entry
        // leaves NumericMode at 1 although the box now shows an entry.
        EXPECT_EQ(decided.numericMode, c.view.numericMode) << c.name;
        EXPECT_TRUE(decided.changeFires) << c.name;
    }
}

// Clear Form sets the text itself: whatever the box held and however it was
// selected, the start text with the caret at its end and no entry, and
// NumericMode as it was; nothing the user did, so no change handler.
TEST(DecideClearForm, ShowsTheStartTextWithNoEntry) {
    // Only the view varies; the expected answer is worked out from it in the loop, since the start
    // text, the caret and the missing entry are the same for each case.
    struct Case {
        const char* name;
        MaterialView view;
    };
    // clang-format off
    const Case cases[] = {
        {"a completed entry",               {{u"quartz 2.66", 1, 11}, Quartz, 0}},
        {"a gravity, NumericMode stays 1",  {{u"3.5 - 4", 7, 7}, NoEntry, 1}},
        {"empty",                           {{u"", 0, 0}, NoEntry, 0}},
        {"a gem, selected backwards",       {{u"a" + Gem + u"bc", 5, 1}, Quartz, 1}},
        {"the start text itself, selected", {{u"Material", 8, 0}, NoEntry, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const MaterialEdit decided = DecideClearForm(c.view, u"Material");
        // The edit must cover the old text in UTF-16 units: "a", a gem and "bc" make 5, not 4, and
        // an end counted in characters would leave the "c" behind "Material".
        const int size = static_cast<int>(c.view.box.text.size());
        EXPECT_EQ(decided.text, (TextEdit{0, size, u"Material", 8, 8})) << c.name;
        EXPECT_EQ(decided.selectedEntry, NoEntry) << c.name;
        EXPECT_EQ(decided.numericMode, c.view.numericMode) << c.name;
        // The one answer in this file that edits the text without running the change handler; a
        // box that fired on each edit would treat Clear Form as typing.
        EXPECT_FALSE(decided.changeFires) << c.name;
    }
}

// The key rules count bytes from the selection's left end; the box keeps a
// direction and UTF-16 units.
TEST(RulesState, ReadsTheBoxAsTheKeyRulesDo) {
    // The view holds anchor and caret, the rules' state a start and a length: 1 to 11 and 11 to 1
    // both become start 1, length 10. The direction is lost on the way, so an answer cannot be
    // turned back into the user's selection from the rules' state alone.
    struct Case {
        const char* name;
        MaterialView view;
        MaterialBoxState rules;
    };
    // clang-format off
    const Case cases[] = {
        {"selected forwards",  {{u"quartz 2.66", 1, 11}, Quartz, 0},  {"quartz 2.66", 1, 10, Quartz, 0}},
        {"selected backwards", {{u"quartz 2.66", 11, 1}, Quartz, 0},  {"quartz 2.66", 1, 10, Quartz, 0}},
        {"a caret alone",      {{u"3.5", 2, 2}, NoEntry, 1},          {"3.5", 2, 0, NoEntry, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Compared field by field, so a failure shows which of the five is wrong.
        const MaterialBoxState rules = RulesState(c.view);
        EXPECT_EQ(rules.text, c.rules.text) << c.name;
        EXPECT_EQ(rules.selStart, c.rules.selStart) << c.name;
        EXPECT_EQ(rules.selLength, c.rules.selLength) << c.name;
        EXPECT_EQ(rules.selectedEntry, c.rules.selectedEntry) << c.name;
        EXPECT_EQ(rules.numericMode, c.rules.numericMode) << c.name;
    }
}

// The session: '1', '2', Shift+Left, 'x', Shift+Right, '5' gives
// "125" only when the refused 'x' leaves the selection backwards.
TEST(DecideMaterialKey, ARefusedKeyLeavesTheNextKeyWhereTheUserPutIt) {
    // After '1' and '2' the box holds "12" with the caret at 2 and NumericMode at 1. Shift+Left
    // selects the 2 backwards, anchor 2 and caret 1, and Shift+Right then closes the selection, so
    // '5' is appended. Had the refused 'x' turned the selection round to anchor 1 and caret 2,
    // Shift+Right would leave the 2 selected and '5' would give "15".
    MaterialView view{{u"", 0, 0}, NoEntry, 0};
    for (const char key : {'1', '2'})
        view = Applied(view, DecideMaterialKey(view, MaterialEntries(), key).edit);
    // Moves the caret alone, as a Shift+arrow does; moving the anchor with it would drop the
    // selection that the test is about.
    view.box.caret = 1;  // Shift+Left
    // The refused key's answer is applied like that of the others, so the check below covers
    // Applied as well as the decision.
    view = Applied(view, DecideMaterialKey(view, MaterialEntries(), 'x').edit);
    EXPECT_EQ(view.box.anchor, 2);
    view.box.caret = 2;  // Shift+Right
    view = Applied(view, DecideMaterialKey(view, MaterialEntries(), '5').edit);
    EXPECT_EQ(view.box.text, u"125");
    EXPECT_EQ(view.numericMode, 1);
}

// The same box with every unit beyond ASCII written as '?', unit for unit:
// what the rules see of such text is only that it is not ASCII.
MaterialView Plain(MaterialView view) {
    // Works on its own copy, as the view is taken by value. One mark for each unit, two for a gem,
    // keeps the length and every position equal, so edits of both boxes can be compared directly.
    for (char16_t& unit : view.box.text)
        if (unit >= 0x80) unit = u'?';
    return view;
}

// Random sessions in which text beyond ASCII (a gem, an accented letter, half
// a pair) comes in by paste. Each key's answer must be the answer for the
// plain box, the same edit at the same places, but for one difference that
// the box's units make: Backspace after a whole pair removes both halves.
TEST(DecideMaterialKey, RandomSessionsAnswerAsForPlainTextAndKeepOtherText) {
    // A fixed seed, so each run with the same standard library plays the same sessions and the two
    // counts at the end do not vary.
    std::mt19937 random(17);
    const auto below = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    // Characters that stand more than once come up more often: the point, the hyphen, the space
    // and Backspace, so that gravities are begun and pairs are deleted often enough.
    const std::u16string keys = u"qQuartzgGsoap0123456789.. --x\b\b";
    // The lone D83D makes a high half that has no partner, which Backspace must treat as one unit,
    // and the empty text makes a paste that only removes the selection.
    const std::u16string pastes[] = {Gem, u"\u00e9", u"3.5 " + Gem, u"quartz", u"", u"\xD83D"};
    const auto& entries = MaterialEntries();
    int edits = 0, pairs = 0;

    for (int session = 0; session < 400; ++session) {
        // The anchor is at 0 or 8 and the caret, set next, at the other end, so the start text is
        // wholly selected, forwards in some sessions and backwards in the others.
        MaterialView view{{u"Material", below(2) ? 0 : 8, 0}, NoEntry, 0};
        view.box.caret = 8 - view.box.anchor;
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(::testing::Message() << "session " << session << " step " << step);
            const int size = static_cast<int>(view.box.text.size());
            if (below(6) == 0) {  // a paste over the selection, or a new selection
                // Plays what the box does by itself: it replaces the selection and sets the caret
                // after the pasted text. Only then is the model asked, as DecideMaterialUserEdit
                // expects the text already changed.
                const std::u16string& pasted = pastes[below(6)];
                const int start = SelectionStart(view.box);
                view.box.text.replace(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(SelectionLength(view.box)), pasted);
                view.box.anchor = view.box.caret = start + static_cast<int>(pasted.size());
                view = Applied(view, DecideMaterialUserEdit(view));
                continue;
            }
            if (below(5) == 0) {
                // Anchor and caret are drawn apart, so selections run both ways and may start or
                // end between the halves of a pair. Both lie from 0 to size, which is valid in an
                // empty box too.
                view.box.anchor = below(size + 1), view.box.caret = below(size + 1);
                continue;
            }
            // The cast loses nothing, as each character in keys is ASCII.
            const char key = static_cast<char>(
                keys[static_cast<std::size_t>(below(static_cast<int>(keys.size())))]);
            // Both answers come from the same view and must be taken before it is changed below.
            const MaterialKeyEdit decided = DecideMaterialKey(view, entries, key);
            const MaterialKeyEdit plain = DecideMaterialKey(Plain(view), entries, key);

            std::optional<TextEdit> expected = plain.edit.text;
            const int caret = view.box.caret;
            const auto unit = [&view](int i) { return view.box.text[static_cast<std::size_t>(i)]; };
            // In the plain box each half is a mark of its own, so Backspace there removes one
            // unit: with "ab" and a gem, caret 4, it gives 3 to 4 where the real box needs 2 to 4.
            // The exception holds only for a bare caret with a low half just before it and a high
            // half before that; between the halves, or after a lone one, the plain edit is
            // expected. The test for caret >= 2 must come first, or the reads below could go
            // before the text.
            if (key == Backspace && view.box.anchor == caret && caret >= 2 &&
                unit(caret - 1) >= 0xDC00 && unit(caret - 1) <= 0xDFFF &&
                unit(caret - 2) >= 0xD800 && unit(caret - 2) <= 0xDBFF) {
                ++pairs;
                expected = TextEdit{caret - 2, caret, {}, caret - 2, caret - 2};
            }
            // A mismatch ends the whole test here, because a session that has gone wrong would
            // only report further errors that follow from the first.
            ASSERT_EQ(decided.effect, plain.effect);
            ASSERT_EQ(decided.edit.text, expected);
            ASSERT_EQ(decided.edit.selectedEntry, plain.edit.selectedEntry);
            ASSERT_EQ(decided.edit.numericMode, plain.edit.numericMode);
            ASSERT_EQ(decided.edit.changeFires, plain.edit.changeFires);
            if (decided.edit.text) {
                ++edits;
                // The rules see text beyond ASCII as '?'. No key in this test types one, so a '?'
                // in the replacement would mean that the rules' form of the text had leaked into
                // the box and overwritten what the user pasted.
                EXPECT_EQ(decided.edit.text->replacement.find(u'?'), std::u16string::npos);
            }
            // The session goes on from the real box's answer; the plain box is made afresh from it
            // at each key and keeps no state of its own.
            view = Applied(view, decided.edit);
        }
    }
    // The sessions reach the edits, not only refusals, and the pairs.
    EXPECT_GT(edits, 1000);
    // Without this, a change to the keys, pastes or seed could leave the surrogate branch untried
    // while the test still passed.
    EXPECT_GT(pairs, 10);
}

// Ctrl with a letter gives the letter's place in the alphabet, taken from the key and not from its
// text: C is 3, V is 22 and Z is 26, whatever Shift or the text says. Alt without Ctrl types
// nothing, even with Backspace, Enter or Escape, but Ctrl+Alt+C still types 3. The character 127
// comes from Ctrl+Backspace only; Delete brings the same character as text and must type nothing.
// A gem gives '?', a typed key that the rules can refuse, while std::nullopt means that no
// character was typed.
TEST(TypedCharacter, MapsKeysAsTheBoxesSeeThem) {
    // A pressed key reads named key, letter, text, Ctrl, Alt. The letter is a capital with or
    // without Shift and '\0' for a key that is no letter; Shift shows only in the text, as "A"
    // against "a".
    struct Case {
        const char* name;
        PressedKey pressed;
        std::optional<char> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"Ctrl+C from the key, not the text",  {NamedKey::Other, 'C', u"c", true, false},        char(3)},
        {"Ctrl+Shift+V",                       {NamedKey::Other, 'V', u"V", true, false},        char(22)},
        {"Ctrl+[ is Escape",                   {NamedKey::BracketLeft, '\0', u"[", true, false}, char(27)},
        {"[ alone types itself",               {NamedKey::BracketLeft, '\0', u"[", false, false}, '['},
        {"Backspace",                          {NamedKey::Backspace, '\0', u"\b", false, false}, char(8)},
        {"Ctrl+Backspace",                     {NamedKey::Backspace, '\0', u"", true, false},    char(127)},
        {"Ctrl+Enter",                         {NamedKey::Enter, '\0', u"\r", true, false},      char(10)},
        {"Tab moves the focus",                {NamedKey::Tab, '\0', u"\t", false, false},       std::nullopt},
        {"Alt+H is an access key",             {NamedKey::Other, 'H', u"h", false, true},        std::nullopt},
        {"Ctrl+Alt+C still types 3",           {NamedKey::Other, 'C', u"c", true, true},         char(3)},
        {"Ctrl with a digit types nothing",    {NamedKey::Other, '\0', u"5", true, false},       std::nullopt},
        {"Shift+A",                            {NamedKey::Other, 'A', u"A", false, false},       'A'},
        {"Shift+Z",                            {NamedKey::Other, 'Z', u"Z", false, false},       'Z'},
        {"Ctrl+Z",                             {NamedKey::Other, 'Z', u"z", true, false},        char(26)},
        {"~, the last character typed as is",  {NamedKey::Other, '\0', u"~", false, false},      '~'},
        {"Alt+Backspace types nothing",        {NamedKey::Backspace, '\0', u"\b", false, true}, std::nullopt},
        {"Alt+Enter types nothing",            {NamedKey::Enter, '\0', u"\r", false, true},     std::nullopt},
        {"Alt+Esc types nothing",              {NamedKey::Escape, '\0', u"\x1b", false, true},  std::nullopt},
        {"Delete's text types nothing",        {NamedKey::Other, '\0', u"\x7f", false, false},   std::nullopt},
        {"a gem is a character no rule takes", {NamedKey::Other, '\0', Gem, false, false},       '?'},
        {"a key with no text",                 {NamedKey::Other, '\0', u"", false, false},       std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(TypedCharacter(c.pressed), c.expected) << c.name;
}

}  // namespace
}  // namespace quorin
