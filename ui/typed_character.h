// The character a key stroke types, as the boxes' key-press handlers see it:
// one byte, or none for keys that type nothing.
//
//   Ctrl+C -> 3   Ctrl+V -> 22   Backspace -> 8   Enter -> 13   Esc -> 27
//   '5' -> '5'    Shift+A -> 'A'  Left, Delete, Tab, Alt+H -> none
//
// Qt's text() is not trusted for Ctrl combinations (a synthetic Ctrl+C
// carries "c"), so control characters come from the key and the modifiers.
#pragma once

#include <QKeyEvent>
#include <optional>
#include <string>

std::optional<char> TypedCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text);

inline std::optional<char> TypedCharacter(const QKeyEvent& event) {
    return TypedCharacter(event.key(), event.modifiers(), event.text());
}

// A box's text as the key rules read it, one byte per character, position
// for position: a character beyond ASCII becomes '?', which no rule accepts
// and no list entry holds.
std::string SingleByteText(const QString& text);
