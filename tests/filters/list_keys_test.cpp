// The list's keys as DecideListKey answers them, the rows counted in a list
// of 203 entries with 8 shown at a time.
#include "list_keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorin {

// Stands in the named namespace, not the unnamed one below, so that GoogleTest's printer finds it
// by argument-dependent lookup. The act shows as its number, to be looked up in ListAct.
std::ostream& operator<<(std::ostream& out, const ListKeyAnswer& answer) {
    return out << "act " << static_cast<int>(answer.act) << " row " << answer.row;
}

namespace {

// One value for three things: no entry selected, no row highlighted, and an answer that names no
// row.
constexpr int None = -1;
constexpr int Count = 203;
constexpr int Last = Count - 1;
// A row far enough from both ends that neither a step nor a page meets a limit: a page of 8 less
// one goes to 135 or 149.
constexpr int Quartz = 142;

// A closed list has no highlight, so only the selected entry can decide where a key goes.
ListState Closed(int selectedEntry) {
    return {false, selectedEntry, None, Count, 8};
}

// The highlight and the selected entry are separate here, so a case can give them different values
// and show which one the answer follows: Open(7, Quartz) with Enter must choose 7, not 142.
ListState Open(int highlighted, int selectedEntry = None) {
    return {true, selectedEntry, highlighted, Count, 8};
}

// One key press and its whole answer, act and row together. Ctrl is not a field, because both
// tables below pass false for it; it has a test of its own.
struct Case {
    const char* name;
    ListState list;
    ListKey key;
    bool alt;
    ListKeyAnswer expected;
};

// On the closed box a page key steps by one entry like an arrow, so PageDown from 142 gives 143,
// not 149. A step that has nowhere to go still answers Choose, with row None: the list keeps the
// key and nothing changes, whereas NotTheLists hands the key on. Down with none selected reaches
// 0, as -1 plus 1. Alt makes Down open the list but leaves Up choosing, and it takes F4 and
// PageDown away from the list.
TEST(ListKeys, OnTheClosedBoxChooseOrOpenOrLeaveTheKeyToTheBox) {
    using enum ListKey;
    using A = ListAct;
    // clang-format off
    const Case cases[] = {
        {"Up chooses the entry before",             Closed(Quartz), Up,       false, {A::Choose, 141}},
        {"Alt+Up chooses it too",                   Closed(Quartz), Up,       true,  {A::Choose, 141}},
        {"PageUp chooses only the one before",      Closed(Quartz), PageUp,   false, {A::Choose, 141}},
        {"Down chooses the entry after",            Closed(Quartz), Down,     false, {A::Choose, 143}},
        {"PageDown chooses only the one after",     Closed(Quartz), PageDown, false, {A::Choose, 143}},
        {"Down with none selected: the first",      Closed(None),   Down,     false, {A::Choose, 0}},
        {"PageDown with none selected: the first",  Closed(None),   PageDown, false, {A::Choose, 0}},
        {"Up with none selected does nothing",      Closed(None),   Up,       false, {A::Choose, None}},
        {"Up on the first does nothing",            Closed(0),      Up,       false, {A::Choose, None}},
        {"Down on the last does nothing",           Closed(Last),   Down,     false, {A::Choose, None}},
        {"Alt+Down opens",                          Closed(Quartz), Down,     true,  {A::Open, None}},
        {"F4 opens",                                Closed(None),   F4,       false, {A::Open, None}},
        {"Home moves the caret",                    Closed(Quartz), Home,     false, {A::NotTheLists, None}},
        {"End moves the caret",                     Closed(Quartz), End,      false, {A::NotTheLists, None}},
        {"Enter is a typed character",              Closed(Quartz), Enter,    false, {A::NotTheLists, None}},
        {"Escape is a typed character",             Closed(Quartz), Escape,   false, {A::NotTheLists, None}},
        {"Tab moves on",                            Closed(Quartz), Tab,      false, {A::NotTheLists, None}},
        {"Alt+F4 is the window's",                  Closed(Quartz), F4,       true,  {A::NotTheLists, None}},
        {"Alt+PageDown is not the list's",          Closed(Quartz), PageDown, true,  {A::NotTheLists, None}},
        {"any other key goes to the box",           Closed(Quartz), Other,    false, {A::NotTheLists, None}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DecideListKey(c.list, c.key, c.alt, false), c.expected) << c.name;
}

// In the open list moves stop at the ends and answer the row they stop on, not None: PageUp from 3
// gives 0 and PageDown from 200 gives 202. From no row, PageDown reaches 7, the last of the first
// page, so the page is counted from row 0 and not from -1, which would give 6; Down still reaches
// 0, not 1. Closing has three answers: with a choice, without one, and without one while the key
// goes on, as Tab needs.
TEST(ListKeys, InTheOpenListMoveTheHighlightOrClose) {
    using enum ListKey;
    using A = ListAct;
    // clang-format off
    const Case cases[] = {
        {"Up highlights the row before",            Open(Quartz),   Up,       false, {A::Highlight, 141}},
        {"Alt+Up as well, the list stays open",     Open(Quartz),   Up,       true,  {A::Highlight, 141}},
        {"Down highlights the row after",           Open(Quartz),   Down,     false, {A::Highlight, 143}},
        {"PageUp goes back a page less one",        Open(Quartz),   PageUp,   false, {A::Highlight, 135}},
        {"PageDown goes on a page less one",        Open(Quartz),   PageDown, false, {A::Highlight, 149}},
        {"Home highlights the first row",           Open(Quartz),   Home,     false, {A::Highlight, 0}},
        {"End highlights the last row",             Open(Quartz),   End,      false, {A::Highlight, Last}},
        {"Up stays on the first row",               Open(0),        Up,       false, {A::Highlight, 0}},
        {"Down stays on the last row",              Open(Last),     Down,     false, {A::Highlight, Last}},
        {"PageUp stops at the first row",           Open(3),        PageUp,   false, {A::Highlight, 0}},
        {"PageDown stops at the last row",          Open(Last - 2), PageDown, false, {A::Highlight, Last}},
        {"from no row Down reaches the first",      Open(None),     Down,     false, {A::Highlight, 0}},
        {"from no row Up reaches the first",        Open(None),     Up,       false, {A::Highlight, 0}},
        {"from no row PageDown ends the page",      Open(None),     PageDown, false, {A::Highlight, 7}},
        {"from no row End reaches the last",        Open(None),     End,      false, {A::Highlight, Last}},
        {"Enter chooses the highlighted row",       Open(7, Quartz), Enter,   false, {A::CloseChoosing, 7}},
        {"Enter with no row closes only",           Open(None),     Enter,    false, {A::CloseChoosing, None}},
        {"Alt+Down chooses as Enter does",          Open(7),        Down,     true,  {A::CloseChoosing, 7}},
        {"F4 chooses as Enter does",                Open(7),        F4,       false, {A::CloseChoosing, 7}},
        {"Escape closes, choosing nothing",         Open(7, Quartz), Escape,  false, {A::Close, None}},
        {"Tab closes, then moves on",               Open(7),        Tab,      false, {A::CloseAndGoOn, None}},
        {"typed keys go to the box",                Open(7),        Other,    false, {A::NotTheLists, None}},
        {"Alt+F4 is the window's",                  Open(7),        F4,       true,  {A::NotTheLists, None}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(DecideListKey(c.list, c.key, c.alt, false), c.expected) << c.name;
}

// Ctrl is the last argument and Alt stays false. The keys tried include ones that choose, open or
// close without Ctrl, so the check shows that Ctrl is weighed before the key itself: Down on the
// closed box at 142 would otherwise choose 143. The expected value is the default ListKeyAnswer,
// in both states of the list.
TEST(ListKeys, CtrlWithAnyKeyIsNotTheLists) {
    for (const bool open : {false, true})
        for (const ListKey key : {ListKey::Up, ListKey::Down, ListKey::PageDown, ListKey::F4,
                                  ListKey::Enter, ListKey::Escape})
            EXPECT_EQ(DecideListKey(open ? Open(Quartz) : Closed(Quartz), key, false, true),
                      ListKeyAnswer{})
                << "open " << open << " key " << static_cast<int>(key);
}

TEST(ListKeys, AnEmptyListReachesNoRow) {
    // With a count of 0 the last row would be 0 - 1, which is None itself, so End must answer a
    // highlight on no row.
    const ListState empty{true, None, None, 0, 8};
    EXPECT_EQ(DecideListKey(empty, ListKey::End, false, false),
              (ListKeyAnswer{ListAct::Highlight, None}));
    // Down with none selected chooses row 0 in a filled list; here row 0 does not exist, and the
    // answer must be None, or the caller would index an empty list.
    EXPECT_EQ(DecideListKey({false, None, None, 0, 8}, ListKey::Down, false, false),
              (ListKeyAnswer{ListAct::Choose, None}));
}

}  // namespace
}  // namespace quorin
