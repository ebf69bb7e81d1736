// The character a key stroke types, as the boxes' key-press handlers see it:
// one byte, or none for keys that type nothing.
//
//   Ctrl+C -> 3   Ctrl+V -> 22   Backspace -> 8   Enter -> 13   Esc -> 27
//   '5' -> '5'    Shift+A -> 'A'  Left, Delete, Tab, Alt+H, Meta+7 -> none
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

// A stroke that types no character but whose text a QLineEdit would insert
// all the same: Alt+E -> "e", Meta+7 -> "7". The boxes drop it, or it would
// put text in that no key rule has judged. A menu's access key (Alt+H) is
// taken as a shortcut before any key press is sent, so it stays.
bool CarriesUntypedText(const QKeyEvent& event);

// A box's text as the key rules read it, one byte per character, position
// for position: a character beyond ASCII becomes '?', which no rule accepts
// and no list entry holds.
std::string SingleByteText(const QString& text);
