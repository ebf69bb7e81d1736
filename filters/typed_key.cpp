#include "typed_key.h"

namespace quorin {

std::optional<char> TypedCharacter(const PressedKey& pressed) {
    // Alt with a letter is a menu's access key, not typing; the Windows and
    // Meta key types nothing either.
    if (pressed.alt && !pressed.ctrl) return std::nullopt;

    switch (pressed.key) {
        case NamedKey::Tab:
            return std::nullopt;  // moves the focus
        case NamedKey::Backspace:
            return pressed.ctrl ? char(127) : char(8);
        case NamedKey::Enter:
            return pressed.ctrl ? char(10) : char(13);
        case NamedKey::Escape:
            return char(27);
        default:
            break;
    }
    if (pressed.ctrl) {
        if (pressed.letter >= 'A' && pressed.letter <= 'Z') return char(pressed.letter - 'A' + 1);
        switch (pressed.key) {
            case NamedKey::BracketLeft:
                return char(27);
            case NamedKey::Backslash:
                return char(28);
            case NamedKey::BracketRight:
                return char(29);
            default:
                return std::nullopt;
        }
    }
    return TypedCharacter(std::u16string_view(pressed.text));
}

std::optional<char> TypedCharacter(std::u16string_view character) {
    if (character.empty()) return std::nullopt;
    const char16_t c = character.front();
    if (c < 0x20 || c == 0x7f) return std::nullopt;  // Delete and the like edit, they do not type
    // The boxes' rules judge ASCII alone; a character beyond it can match no
    // rule, so it is handed on as one that every rule rejects.
    if (c > 0x7e) return '?';
    return char(c);
}

}  // namespace quorin
