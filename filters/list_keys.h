// The material box's list keys: what Up, Down, PageUp, PageDown, Home, End,
// Alt+Up, Alt+Down, F4, Enter, Escape and Tab do with the list closed and
// with it dropped down. Both editions ask DecideListKey before anything else
// sees the key, whatever their toolkit would do with it.
//
// Closed box (the list is not shown):
//   Up, PageUp, Alt+Up  -> the entry before the selected one is chosen;
//                          nothing with the first or with none selected
//   Down, PageDown      -> the entry after it is chosen; the first when none
//                          is selected, nothing after the last
//   Alt+Down, F4        -> the list drops down
//   Home, End, Enter, Escape, Tab -> not the list's: the box's caret moves,
//                          the key rules refuse Enter and Escape, Tab moves on
// Dropped-down list (the box keeps its text and selection meanwhile):
//   Up, Alt+Up, Down    -> the row before / after the highlighted one
//   PageUp, PageDown    -> a page of rows less one (7) back / on
//   Home, End           -> the first / the last row
//       (with no row highlighted every move counts from before the first)
//   Enter, Alt+Down, F4 -> the list closes; the highlighted entry, if any,
//                          is chosen, else the box stays as it is
//   Escape              -> the list closes; text, selection and entry stay
//   Tab                 -> the list closes as with Escape, then Tab moves on
// Every other key goes to the box, typed characters through the key rules
// as with the list closed; an open list then highlights the selected entry
// (or no row) and stays open.
//
// A chosen entry becomes the selected entry and the text, wholly selected,
// and the change event fires (DecideMaterialChoice). Ctrl or Meta with any of
// these keys is not the list's; Shift changes nothing.
#pragma once

namespace quorin {

// The keys the list takes; Other for every other key.
enum class ListKey { Other, Up, Down, PageUp, PageDown, Home, End, F4, Enter, Escape, Tab };

enum class ListAct {
    NotTheLists,    // the key goes to the box as if there were no list
    Choose,         // entry `row` is chosen (closed box)
    Open,           // the list drops down, showing the selected entry
    Highlight,      // row `row` is highlighted and scrolled into view
    Close,          // the list closes; the box stays exactly as it is
    CloseChoosing,  // the list closes; entry `row` is chosen, if any
    CloseAndGoOn,   // the list closes, then the key goes on to the box
};

// Where the row the key reaches lies, counted from the selected entry on a
// closed box and from the highlighted row on a dropped-down list.
enum class ListMove { None, Previous, Next, PageBack, PageOn, First, Last, Highlighted };

struct ListKeyRule {
    ListKey key;
    bool alt;
    bool open;  // the list is dropped down when the key comes
    ListAct act;
    ListMove move;
};

// clang-format off
inline constexpr ListKeyRule ListKeyRules[] = {
    {ListKey::Up,       false, false, ListAct::Choose,        ListMove::Previous},
    {ListKey::Up,       true,  false, ListAct::Choose,        ListMove::Previous},
    {ListKey::PageUp,   false, false, ListAct::Choose,        ListMove::Previous},
    {ListKey::Down,     false, false, ListAct::Choose,        ListMove::Next},
    {ListKey::PageDown, false, false, ListAct::Choose,        ListMove::Next},
    {ListKey::Down,     true,  false, ListAct::Open,          ListMove::None},
    {ListKey::F4,       false, false, ListAct::Open,          ListMove::None},

    {ListKey::Up,       false, true,  ListAct::Highlight,     ListMove::Previous},
    {ListKey::Up,       true,  true,  ListAct::Highlight,     ListMove::Previous},
    {ListKey::Down,     false, true,  ListAct::Highlight,     ListMove::Next},
    {ListKey::PageUp,   false, true,  ListAct::Highlight,     ListMove::PageBack},
    {ListKey::PageDown, false, true,  ListAct::Highlight,     ListMove::PageOn},
    {ListKey::Home,     false, true,  ListAct::Highlight,     ListMove::First},
    {ListKey::End,      false, true,  ListAct::Highlight,     ListMove::Last},
    {ListKey::Enter,    false, true,  ListAct::CloseChoosing, ListMove::Highlighted},
    {ListKey::Down,     true,  true,  ListAct::CloseChoosing, ListMove::Highlighted},
    {ListKey::F4,       false, true,  ListAct::CloseChoosing, ListMove::Highlighted},
    {ListKey::Escape,   false, true,  ListAct::Close,         ListMove::None},
    {ListKey::Tab,      false, true,  ListAct::CloseAndGoOn,  ListMove::None},
};
// clang-format on

// The list as the decision reads it; rows are entries, -1 for none.
struct ListState {
    bool open = false;
    int selectedEntry = -1;
    int highlighted = -1;  // only while open
    int count = 0;
    int pageRows = 8;  // rows the dropped-down list shows at once
};

struct ListKeyAnswer {
    ListAct act = ListAct::NotTheLists;
    int row = -1;  // the entry chosen or the row highlighted; -1 for none

    friend bool operator==(const ListKeyAnswer&, const ListKeyAnswer&) = default;
};

// A Choose that reaches no entry (Up with none selected, Down after the
// last) is the list's all the same: the key does nothing.
//   closed, entry 142, Up           -> Choose 141
//   closed, none, PageDown          -> Choose 0
//   open, highlighted 142, PageDown -> Highlight 149
//   open, none highlighted, Enter   -> CloseChoosing -1
ListKeyAnswer DecideListKey(const ListState& list, ListKey key, bool alt, bool ctrl);

}  // namespace quorin
