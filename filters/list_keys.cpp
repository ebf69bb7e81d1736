#include "list_keys.h"

#include <algorithm>
#include <iterator>

namespace quorin {

namespace {

// The row a move reaches, held within the list; none reached leaves -1.
int Reached(const ListState& list, ListMove move) {
    const int from = list.open ? list.highlighted : list.selectedEntry;
    const int last = list.count - 1;
    const int page = std::max(list.pageRows - 1, 1);
    const auto held = [last](int row) { return std::clamp(row, 0, std::max(last, 0)); };
    if (list.count == 0) return -1;
    switch (move) {
        case ListMove::None:
            return -1;
        case ListMove::Highlighted:
            return from;
        case ListMove::First:
            return 0;
        case ListMove::Last:
            return last;
        case ListMove::Previous:
            // On the closed box, nothing comes before the first entry or
            // before none; in the list, the first row stays highlighted.
            if (!list.open) return from > 0 ? from - 1 : -1;
            return held(from - 1);
        case ListMove::Next:
            if (!list.open) return from < last ? from + 1 : -1;
            return held(from + 1);
        case ListMove::PageBack:
            return held(from - page);
        case ListMove::PageOn:
            // From no row, a page on ends on the page's last row.
            return held(from < 0 ? page : from + page);
    }
    return -1;
}

}  // namespace

ListKeyAnswer DecideListKey(const ListState& list, ListKey key, bool alt, bool ctrl) {
    if (ctrl) return {};
    const auto* rule = std::find_if(
        std::begin(ListKeyRules), std::end(ListKeyRules),
        [&](const ListKeyRule& r) { return r.key == key && r.alt == alt && r.open == list.open; });
    if (rule == std::end(ListKeyRules)) return {};
    return {rule->act, Reached(list, rule->move)};
}

}  // namespace quorin
