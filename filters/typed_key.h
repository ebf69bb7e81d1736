// The character a key stroke types, as the boxes' key rules see it: one byte,
// or none for keys that type nothing. Each edition describes its key event
// (Qt's key and modifiers, the browser's key and code) as a PressedKey.
//
//   Ctrl+C -> 3   Ctrl+V -> 22   Backspace -> 8   Enter -> 13   Esc -> 27
//   '5' -> '5'    Shift+A -> 'A'  'é' -> '?'    Left, Delete, Tab, Alt+H -> none
//
// The text a platform reports with Ctrl is not trusted (a synthetic Ctrl+C
// carries "c"), so control characters come from the key and the modifiers.
//
// Whether a stroke that types nothing here would still put its text in a box
// (Alt+E in a QLineEdit, Option+E in a browser) stays with each edition
// (CarriesUntypedText in ui/, carriesUntypedText in the page): only the
// toolkit knows what it would insert and what it counts as printable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The keys the mapping names; any other key is Other and types its text.
enum class NamedKey { Other, Tab, Backspace, Enter, Escape, BracketLeft, Backslash, BracketRight };

struct PressedKey {
    NamedKey key = NamedKey::Other;
    char letter = '\0';   // 'A' to 'Z' for a letter key, whatever the layout's text
    std::u16string text;  // what the key would insert, "" for none
    bool ctrl = false;
    bool alt = false;  // Alt, or the Windows/Meta/Command key
};

std::optional<char> TypedCharacter(const PressedKey& pressed);

// Text that arrives without a key (an input method's commit, a phone's
// keyboard), one character of it: the same as typing a key with that text.
//   u"5" -> '5'   u"💎" -> '?'   u"\n" -> none
std::optional<char> TypedCharacter(std::u16string_view character);

}  // namespace quorin
