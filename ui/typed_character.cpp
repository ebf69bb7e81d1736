/*
 * Reduces a Qt key stroke to the plain facts the model's key rules read, and uses their verdict to
 * pick out strokes whose text must be dropped.
 */
#include "typed_character.h"

namespace {

quorin::NamedKey Named(int key) {
    switch (key) {
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Key_Backtab, so both count as Tab.
        case Qt::Key_Backtab:
            return quorin::NamedKey::Tab;
        case Qt::Key_Backspace:
            return quorin::NamedKey::Backspace;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return quorin::NamedKey::Enter;
        case Qt::Key_Escape:
            return quorin::NamedKey::Escape;
        case Qt::Key_BracketLeft:
            return quorin::NamedKey::BracketLeft;
        case Qt::Key_Backslash:
            return quorin::NamedKey::Backslash;
        case Qt::Key_BracketRight:
            return quorin::NamedKey::BracketRight;
        default:
            return quorin::NamedKey::Other;
    }
}

}  // namespace

quorin::PressedKey Pressed(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    quorin::PressedKey pressed;
    pressed.key = Named(key);
    // Key_C gives 'A' + 2 = 'C', whether or not Shift is held.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) pressed.letter = char('A' + (key - Qt::Key_A));
    pressed.text = text.toStdU16String();
    pressed.ctrl = modifiers & Qt::ControlModifier;
    // Meta counts as Alt, so Meta+7 is judged just like Alt+7.
    pressed.alt = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    return pressed;
}

bool CarriesUntypedText(const QKeyEvent& event) {
    if (TypedCharacter(event)) return false;
    const QString text = event.text();
    // The empty test must come first, as front() needs a character; control characters such as
    // Delete's are not printable and give false.
    return !text.isEmpty() && text.front().isPrint();
}
