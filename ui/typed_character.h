// A Qt key event as the model's key mapping reads it (typed_key.h):
//
//   Ctrl+C -> 3   Ctrl+V -> 22   Backspace -> 8   Enter -> 13   Esc -> 27
//   '5' -> '5'    Shift+A -> 'A'  Left, Delete, Tab, Alt+H, Meta+7 -> none
#pragma once

#include <QKeyEvent>
#include <optional>

#include "typed_key.h"

// The key, the letter key it is and the modifiers come from key() and
// modifiers(); the text only names what a plain key would insert.
quorin::PressedKey Pressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);

inline std::optional<char> TypedCharacter(int key, Qt::KeyboardModifiers modifiers,
                                          const QString& text) {
    return quorin::TypedCharacter(Pressed(key, modifiers, text));
}

inline std::optional<char> TypedCharacter(const QKeyEvent& event) {
    return TypedCharacter(event.key(), event.modifiers(), event.text());
}

// A stroke that types no character but whose text a QLineEdit would insert
// all the same: Alt+E -> "e", Meta+7 -> "7". The boxes drop it, or it would
// put text in that no key rule has judged. A menu's access key (Alt+H) is
// taken as a shortcut before any key press is sent, so it stays.
bool CarriesUntypedText(const QKeyEvent& event);
