#include "material_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "guard.h"
#include "typed_character.h"
#include "window_facts.h"

namespace {

// What the user sees of the line edit: text, caret and selection.
struct EditState {
    QString text;
    int cursor;
    int selectionStart;
    int selectionLength;
};

EditState Capture(const QLineEdit* edit) {
    return {edit->text(), edit->cursorPosition(), edit->selectionStart(), edit->selectionLength()};
}

void Restore(QLineEdit* edit, const EditState& state) {
    edit->setText(state.text);
    if (state.selectionLength > 0) {
        // The caret stays at the end of the selection where it stood.
        if (state.cursor == state.selectionStart)
            edit->setSelection(state.selectionStart + state.selectionLength,
                               -state.selectionLength);
        else
            edit->setSelection(state.selectionStart, state.selectionLength);
    } else {
        edit->setCursorPosition(state.cursor);
    }
}

}  // namespace

MaterialBox::MaterialBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(facts::mainwindow::VisibleEntries);

    QLineEdit* edit = lineEdit();
    // On editing finished (Enter, focus leaving) Qt makes the entry whose text
    // equals the box's text current; here only the list chooses an entry.
    QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    // The line edit's own edits (Delete, paste, cut, the context menu) are
    // changes by the user too.
    connect(edit, &QLineEdit::textEdited, this, Guarded([this] { clearSelectedEntry(); }));
}

void MaterialBox::addEntries(const QStringList& entries) {
    // An empty combo box makes its first new entry current and shows it; the
    // box keeps its own text and selected entry instead.
    QLineEdit* edit = lineEdit();
    const int selected = currentIndex();
    const EditState shown = Capture(edit);
    const QSignalBlocker quietBox(this);
    const QSignalBlocker quietEdit(edit);
    addItems(entries);
    if (currentIndex() != selected) {
        setCurrentIndex(selected);
        Restore(edit, shown);
    }
}

void MaterialBox::clearSelectedEntry() {
    if (currentIndex() == -1) return;
    // QComboBox::setCurrentIndex(-1) empties the text; the user's text comes
    // back with the line edit silent, so that nobody sees the passing empty
    // text (an empty text would reset NumericMode).
    QLineEdit* edit = lineEdit();
    const EditState shown = Capture(edit);
    const QSignalBlocker quiet(edit);
    setCurrentIndex(-1);
    Restore(edit, shown);
}

quorin::MaterialBoxState MaterialBox::state() const {
    const QLineEdit* edit = lineEdit();
    quorin::MaterialBoxState state;
    state.text = SingleByteText(edit->text());
    state.selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    state.selLength = edit->selectionLength();
    state.selectedEntry = currentIndex();
    state.numericMode = numericMode_;
    return state;
}

void MaterialBox::reportChange() {
    emit editTextChanged(currentText());
}

bool MaterialBox::carryOut(const quorin::KeyStroke& stroke,
                           const quorin::MaterialBoxState& decided) {
    numericMode_ = decided.numericMode;
    QLineEdit* edit = lineEdit();
    switch (stroke.effect) {
        case quorin::KeyEffect::Rejected:
            return false;
        case quorin::KeyEffect::Completed: {
            // The line edit shows the entry's own text for a moment when the
            // entry becomes current, and then the completed text, which keeps
            // the typed case ("gGG 7.02"); neither is a change of its own. The
            // combo box still reports a new current index.
            {
                const QSignalBlocker quietEdit(edit);
                setCurrentIndex(decided.selectedEntry);
                edit->setText(
                    QString::fromLatin1(decided.text.data(), qsizetype(decided.text.size())));
                edit->setSelection(decided.selStart, decided.selLength);
            }
            if (stroke.changeFired) reportChange();
            return false;
        }
        case quorin::KeyEffect::Backspaced: {
            // The line edit reports the change when it removed something; the
            // model's change event also comes where nothing was removed.
            const QString before = edit->text();
            edit->backspace();
            clearSelectedEntry();
            if (stroke.changeFired && edit->text() == before) reportChange();
            return false;
        }
        case quorin::KeyEffect::Inserted:
            clearSelectedEntry();
            return true;
    }
    return false;
}
