#include "typed_character.h"

std::optional<char> TypedCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    // Alt with a letter is a menu's access key, not typing; the Windows and
    // Meta key types nothing either.
    if (alt && !ctrl) return std::nullopt;

    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return std::nullopt;  // moves the focus
        case Qt::Key_Backspace:
            return ctrl ? char(127) : char(8);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ctrl ? char(10) : char(13);
        case Qt::Key_Escape:
            return char(27);
        default:
            break;
    }
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return char(key - Qt::Key_A + 1);
        switch (key) {
            case Qt::Key_BracketLeft:
                return char(27);
            case Qt::Key_Backslash:
                return char(28);
            case Qt::Key_BracketRight:
                return char(29);
            default:
                return std::nullopt;
        }
    }
    if (text.isEmpty()) return std::nullopt;
    const char16_t c = text.front().unicode();
    if (c < 0x20 || c == 0x7f) return std::nullopt;  // Delete and the like edit, they do not type
    // The boxes hold single-byte text; a character beyond ASCII can match no
    // rule, so it is handed on as one that every rule rejects.
    if (c > 0x7e) return '?';
    return char(c);
}

bool CarriesUntypedText(const QKeyEvent& event) {
    if (TypedCharacter(event)) return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

std::string SingleByteText(const QString& text) {
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) bytes += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return bytes;
}
