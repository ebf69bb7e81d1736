// Streams of user actions on a box as each edition holds it, UTF-16 text and
// a selection with a direction, answered by the functions both editions call:
// DecideMaterialKey for the material box, NumericKeyEdit for the volume
// factor and width boxes, BackspaceEdit for both. After every action the box
// must be sound, and each answer must be the edit its effect names, stated
// here in the box's own units, not through the byte rules the model runs.
//
// The first byte picks the box: even the material box, odd a numeric one.
// Then each byte is one action (some take following bytes):
//   01-7F  type that character (8 is Backspace, 3 Ctrl+C's character ...)
//   80-8F  paste n units (n = op - 0x80), each from two following bytes
//   90-9F  select: the next two bytes give anchor and caret
//   A0-AF  choose entry (next byte mod 203; a numeric box ignores it)
//   B0-BF  Backspace's edit alone, on the box as it stands
//   C0-FF  type a unit beyond ASCII (é, half a surrogate pair, a gem)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "box_edit.h"
#include "material_edit.h"
#include "material_entry.h"
#include "numeric_key.h"
#include "typed_key.h"

namespace {

using quorin::BoxText;
using quorin::TextEdit;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return next_ == size_; }
    bool has(std::size_t n) const { return size_ - next_ >= n; }
    std::uint8_t byte() { return data_[next_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int Size(const BoxText& box) {
    return static_cast<int>(box.text.size());
}

bool LowerEqual(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; };
        if (lower(a[i]) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// An edit lies within the box, and the selection it leaves within the text.
void RequireInside(const BoxText& before, const TextEdit& edit) {
    Require(0 <= edit.start && edit.start <= edit.end && edit.end <= Size(before));
    const int after =
        Size(before) - (edit.end - edit.start) + static_cast<int>(edit.replacement.size());
    Require(0 <= edit.anchor && edit.anchor <= after && 0 <= edit.caret && edit.caret <= after);
}

// Backspace as the user meets it: the selection goes, or else the character
// before the caret, both halves of a pair being one character; at the start
// nothing; the caret where the removed text began.
void RequireBackspace(const BoxText& box, const TextEdit& edit) {
    const int start = std::min(box.anchor, box.caret);
    const int end = std::max(box.anchor, box.caret);
    int removedFrom = start;
    if (start == end && start > 0) {
        const auto at = [&box](int i) { return box.text[static_cast<std::size_t>(i)]; };
        removedFrom =
            start >= 2 && IsLow(at(start - 1)) && IsHigh(at(start - 2)) ? start - 2 : start - 1;
    }
    Require(edit.start == removedFrom && edit.end == end && edit.replacement.empty());
    Require(edit.anchor == removedFrom && edit.caret == removedFrom);
}

// A typed character as the box inserts it: the selection becomes the
// character, the caret after it.
void RequireInsertion(const BoxText& box, const TextEdit& edit, char key) {
    const int start = std::min(box.anchor, box.caret);
    Require(edit.start == start && edit.end == std::max(box.anchor, box.caret));
    Require(edit.replacement == std::u16string(1, static_cast<char16_t>(key)));
    Require(edit.anchor == start + 1 && edit.caret == start + 1);
}

class Session {
public:
    explicit Session(bool material) : material_(material) {
        if (material_)
            view_.box = {u"Material", 0, 8};
        else
            view_.box = {u".000", 0, 4};
    }

    void type(char key) {
        if (material_) return typeMaterial(key);
        const BoxText before = view_.box;
        const std::optional<TextEdit> edit = quorin::NumericKeyEdit(before, key);
        const bool isDigit = key >= '0' && key <= '9';
        if (!edit) {
            // Refused: neither a digit nor Backspace, and a point only where
            // the text holds one that the selection does not replace.
            Require(!isDigit && key != quorin::BackspaceKey);
            if (key == '.') Require(pointStays(before));
            return;
        }
        RequireInside(before, *edit);
        if (key == quorin::BackspaceKey) {
            RequireBackspace(before, *edit);
        } else {
            Require(isDigit || (key == '.' && !pointStays(before)));
            RequireInsertion(before, *edit, key);
        }
        view_.box = quorin::Applied(before, *edit);
    }

    void paste(const std::u16string& units) {
        BoxText& box = view_.box;
        const int start = std::min(box.anchor, box.caret);
        const int end = std::max(box.anchor, box.caret);
        if (units.empty() && start == end) return;  // a line edit changes nothing
        const int caret = start + static_cast<int>(units.size());
        box = quorin::Applied(box, TextEdit{start, end, units, caret, caret});
        if (material_) userEdit();
    }

    void select(std::uint8_t anchor, std::uint8_t caret) {
        view_.box.anchor = anchor % (Size(view_.box) + 1);
        view_.box.caret = caret % (Size(view_.box) + 1);
    }

    void choose(std::uint8_t index) {
        if (!material_) return;
        const int entry = index % static_cast<int>(quorin::MaterialEntries().size());
        const int mode = view_.numericMode;
        const quorin::MaterialEdit chosen =
            quorin::DecideMaterialChoice(view_, quorin::MaterialEntries(), entry);
        Require(chosen.text && chosen.text->start == 0 && chosen.text->end == Size(view_.box));
        view_ = quorin::Applied(view_, chosen);
        Require(view_.selectedEntry == entry && view_.numericMode == mode);
        Require(view_.box.anchor == 0 && view_.box.caret == Size(view_.box));
    }

    void backspaceAlone() {
        const TextEdit edit = quorin::BackspaceEdit(view_.box);
        RequireInside(view_.box, edit);
        RequireBackspace(view_.box, edit);
    }

    void requireSound() const {
        const BoxText& box = view_.box;
        Require(0 <= box.anchor && box.anchor <= Size(box) && 0 <= box.caret &&
                box.caret <= Size(box));
        if (!material_) return;
        Require(view_.numericMode == 0 || view_.numericMode == 1);
        Require(!box.text.empty() || view_.numericMode == 0);
        const auto& entries = quorin::MaterialEntries();
        Require(view_.selectedEntry >= -1 &&
                view_.selectedEntry < static_cast<int>(entries.size()));
        if (view_.selectedEntry >= 0)
            Require(LowerEqual(box.text, entries[static_cast<std::size_t>(view_.selectedEntry)]));
    }

private:
    static bool pointStays(const BoxText& box) {
        const auto start = static_cast<std::size_t>(std::min(box.anchor, box.caret));
        const auto end = static_cast<std::size_t>(std::max(box.anchor, box.caret));
        const std::u16string_view text = box.text;
        return text.find(u'.') != std::u16string_view::npos &&
               text.substr(start, end - start).find(u'.') == std::u16string_view::npos;
    }

    void typeMaterial(char key) {
        const quorin::MaterialView before = view_;
        const quorin::MaterialKeyEdit decided =
            quorin::DecideMaterialKey(before, quorin::MaterialEntries(), key);
        const quorin::MaterialEdit& edit = decided.edit;
        switch (decided.effect) {
            case quorin::KeyEffect::Rejected:
                Require(!edit.text && !edit.changeFires);
                Require(edit.selectedEntry == before.selectedEntry);
                Require(edit.numericMode == before.numericMode || edit.numericMode == 0);
                break;
            case quorin::KeyEffect::Inserted:
                Require(edit.text && edit.changeFires && edit.selectedEntry == -1);
                RequireInsertion(before.box, *edit.text, key);
                break;
            case quorin::KeyEffect::Backspaced:
                Require(key == quorin::BackspaceKey);
                Require(edit.text && edit.changeFires && edit.selectedEntry == -1);
                RequireBackspace(before.box, *edit.text);
                break;
            case quorin::KeyEffect::Completed: {
                Require(edit.text && edit.selectedEntry >= 0);
                Require(edit.changeFires == (edit.selectedEntry != before.selectedEntry));
                // What was typed stays as typed, beyond ASCII included; the
                // rest of the entry follows it, selected to the end.
                // The typed text is what precedes the selection, or with
                // nothing selected the whole text, then the key.
                const TextEdit& text = *edit.text;
                const bool selected = before.box.anchor != before.box.caret;
                Require(text.start == (selected ? std::min(before.box.anchor, before.box.caret)
                                                : Size(before.box)));
                Require(!text.replacement.empty() &&
                        text.replacement[0] == static_cast<char16_t>(key));
                Require(text.replacement.find(u'?') == std::u16string::npos);
                break;
            }
        }
        if (edit.text) RequireInside(before.box, *edit.text);
        view_ = quorin::Applied(before, edit);
        if (decided.effect == quorin::KeyEffect::Completed) {
            Require(view_.box.caret == Size(view_.box));
            Require(view_.box.anchor <= view_.box.caret);
            const auto kept = static_cast<std::size_t>(edit.text->start);
            Require(view_.box.text.compare(0, kept, before.box.text, 0, kept) == 0);
        }
    }

    void userEdit() {
        const quorin::MaterialEdit decided = quorin::DecideMaterialUserEdit(view_);
        Require(!decided.text && decided.changeFires && decided.selectedEntry == -1);
        view_ = quorin::Applied(view_, decided);
    }

    bool material_;
    quorin::MaterialView view_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::u16string Beyond[] = {u"\u00e9", u"\U0001F48E", u"\xD83D", u"\xDC8E",
                                            u"\u00bd"};
    Input input(data, size);
    if (input.empty()) return 0;
    Session session(input.byte() % 2 == 0);

    while (!input.empty()) {
        const std::uint8_t op = input.byte();
        if (op == 0) continue;  // no key types NUL
        if (op < 0x80) {
            session.type(static_cast<char>(op));
        } else if (op < 0x90) {
            std::u16string units;
            for (int n = op - 0x80; n > 0 && input.has(2); --n)
                units += static_cast<char16_t>(input.byte() << 8 | input.byte());
            session.paste(units);
        } else if (op < 0xA0) {
            if (!input.has(2)) break;
            const std::uint8_t anchor = input.byte();
            session.select(anchor, input.byte());
        } else if (op < 0xB0) {
            if (input.empty()) break;
            session.choose(input.byte());
        } else if (op < 0xC0) {
            session.backspaceAlone();
        } else {
            // Each edition hands a character beyond ASCII to the rules as
            // TypedCharacter makes it.
            const std::u16string& unit = Beyond[(op - 0xC0) % std::size(Beyond)];
            if (const std::optional<char> typed = quorin::TypedCharacter(unit))
                session.type(*typed);
        }
        session.requireSound();
    }
    return 0;
}
