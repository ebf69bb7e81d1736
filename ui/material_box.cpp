#include "material_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

#include "guard.h"
#include "typed_character.h"

namespace {

constexpr char NumericModeProperty[] = "NumericMode";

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

void SetUpMaterialBox(QComboBox* box) {
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(8);
    SetNumericMode(box, 0);

    QLineEdit* edit = box->lineEdit();
    // On editing finished (Enter, focus leaving) Qt makes the entry whose text
    // equals the box's text current; here only the list chooses an entry.
    QObject::disconnect(edit, &QLineEdit::editingFinished, box, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, box,
                     Guarded([box] { ClearSelectedEntry(box); }));
}

void AddEntries(QComboBox* box, const QStringList& entries) {
    // An empty combo box makes its first new entry current and shows it; the
    // box keeps its own text and selected entry instead.
    QLineEdit* edit = box->lineEdit();
    const int selected = box->currentIndex();
    const EditState shown = Capture(edit);
    const QSignalBlocker quietBox(box);
    const QSignalBlocker quietEdit(edit);
    box->addItems(entries);
    if (box->currentIndex() != selected) {
        box->setCurrentIndex(selected);
        Restore(edit, shown);
    }
}

void ClearSelectedEntry(QComboBox* box) {
    if (box->currentIndex() == -1) return;
    // QComboBox::setCurrentIndex(-1) empties the text; the user's text comes
    // back with the line edit silent, so that nobody sees the passing empty
    // text (an empty text would reset NumericMode).
    QLineEdit* edit = box->lineEdit();
    const EditState shown = Capture(edit);
    const QSignalBlocker quiet(edit);
    box->setCurrentIndex(-1);
    Restore(edit, shown);
}

int NumericMode(const QComboBox* box) {
    return box->property(NumericModeProperty).toInt();
}

void SetNumericMode(QComboBox* box, int mode) {
    box->setProperty(NumericModeProperty, mode);
}

quorin::MaterialBoxState ReadMaterialBox(const QComboBox* box) {
    const QLineEdit* edit = box->lineEdit();
    quorin::MaterialBoxState state;
    state.text = SingleByteText(edit->text());
    state.selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    state.selLength = edit->selectionLength();
    state.selectedEntry = box->currentIndex();
    state.numericMode = NumericMode(box);
    return state;
}

void ReportMaterialChange(QComboBox* box) {
    emit box->editTextChanged(box->currentText());
}

bool CompleteMaterialBox(QComboBox* box, char key) {
    quorin::MaterialBoxState state = ReadMaterialBox(box);
    bool changeFired = false;
    if (!quorin::MaterialComplete(state, quorin::MaterialEntries(), key, changeFired)) return false;
    // The line edit shows the entry's own text for a moment when the entry
    // becomes current, and then the completed text, which keeps the typed
    // case ("gGG 7.02"); neither is a change of its own. The combo box still
    // reports a new current index.
    QLineEdit* edit = box->lineEdit();
    {
        const QSignalBlocker quietEdit(edit);
        box->setCurrentIndex(state.selectedEntry);
        edit->setText(QString::fromLatin1(state.text.data(), qsizetype(state.text.size())));
        edit->setSelection(state.selStart, state.selLength);
    }
    if (changeFired) ReportMaterialChange(box);
    return true;
}
