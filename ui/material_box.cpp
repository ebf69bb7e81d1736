#include "material_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <limits>

#include "guard.h"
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

// Keys typed right after Enter chose an entry can still reach the list: the
// X server sends them to the popup while it holds the keyboard, and Qt's
// X11 platform keeps handing them to the popup's window until the main
// window's focus-in event arrives, by which time the list is closed. The
// closed list's view would take them (End moves its current row) and the
// box would never see them; they go to the box instead, as every key after
// the list closes does.
class ClosedListKeys : public QObject {
public:
    ClosedListKeys(QComboBox* box, QObject* parent) : QObject(parent), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                break;
            default:
                return false;
        }
        if (static_cast<QWidget*>(watched)->isVisible()) return false;
        QCoreApplication::sendEvent(box_, event);
        return true;
    }

private:
    QComboBox* box_;
};

}  // namespace

quorin::BoxText BoxTextOf(const QLineEdit* edit) {
    const int caret = edit->cursorPosition();
    const int anchor = !edit->hasSelectedText()          ? caret
                       : edit->selectionStart() == caret ? edit->selectionEnd()
                                                         : edit->selectionStart();
    return {edit->text().toStdU16String(), anchor, caret};
}

void RemoveLengthLimit(QLineEdit* edit) {
    edit->setMaxLength(std::numeric_limits<int>::max());
}

MaterialBox::MaterialBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(facts::mainwindow::VisibleEntries);

    QLineEdit* edit = lineEdit();
    RemoveLengthLimit(edit);
    // On editing finished (Enter, focus leaving) Qt makes the entry whose text
    // equals the box's text current; here only the list chooses an entry.
    QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    // The line edit's own edits (Delete, paste, cut, the context menu) are
    // changes by the user too.
    connect(edit, &QLineEdit::textEdited, this, Guarded([this] { userEdited(); }));
    connect(this, &QComboBox::activated, this,
            [this](int index) { RunGuarded([this, index] { chosen(index); }); });
}

void MaterialBox::showPopup() {
    // The list's view is made with the first drop-down, not at start-up.
    if (!closedListKeys_) {
        closedListKeys_ = new ClosedListKeys(this, this);
        view()->installEventFilter(closedListKeys_);
    }
    QComboBox::showPopup();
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

quorin::MaterialView MaterialBox::materialView() const {
    quorin::MaterialView view;
    view.box = BoxTextOf(lineEdit());
    view.selectedEntry = currentIndex();
    view.numericMode = numericMode_;
    return view;
}

quorin::MaterialBoxState MaterialBox::state() const {
    return quorin::RulesState(materialView());
}

void MaterialBox::clearForm(const QString& startText) {
    const quorin::MaterialEdit decided =
        quorin::DecideClearForm(materialView(), startText.toStdU16String());
    if (decided.selectedEntry == -1) clearSelectedEntry();
    numericMode_ = decided.numericMode;
    // Set even where the text is the same: setting it also empties the undo
    // history, so the box is as at start.
    QLineEdit* edit = lineEdit();
    edit->setText(QString::fromStdU16String(decided.text->replacement));
    edit->setSelection(decided.text->anchor, decided.text->caret - decided.text->anchor);
}

void MaterialBox::userEdited() {
    const quorin::MaterialEdit decided = quorin::DecideMaterialUserEdit(materialView());
    if (decided.selectedEntry == -1) clearSelectedEntry();
    numericMode_ = decided.numericMode;
}

void MaterialBox::chosen(int index) {
    // The combo box has shown the entry already; the model's choice is the
    // same text, wholly selected, which the box takes over as it stands.
    const QString before = lineEdit()->text();
    const quorin::MaterialEdit decided =
        quorin::DecideMaterialChoice(materialView(), quorin::MaterialEntries(), index);
    numericMode_ = decided.numericMode;
    if (decided.text) write(before, *decided.text);
}

void MaterialBox::write(const QString& before, const quorin::TextEdit& edit) {
    QLineEdit* line = lineEdit();
    const QSignalBlocker quiet(line);
    const QString text = QString(before).replace(edit.start, edit.end - edit.start,
                                                 QString::fromStdU16String(edit.replacement));
    if (line->text() != text) line->setText(text);
    line->setSelection(edit.anchor, edit.caret - edit.anchor);
}

void MaterialBox::reportChange() {
    emit editTextChanged(currentText());
}

bool MaterialBox::carryOut(const quorin::MaterialKeyEdit& decided) {
    numericMode_ = decided.edit.numericMode;
    QLineEdit* edit = lineEdit();
    switch (decided.effect) {
        case quorin::KeyEffect::Rejected:
            return false;
        case quorin::KeyEffect::Completed: {
            // The line edit shows the entry's own text for a moment when the
            // entry becomes current, and then the completed text, which keeps
            // the typed case ("gGG 7.02"); neither is a change of its own. The
            // combo box still reports a new current index.
            const QString before = edit->text();
            {
                const QSignalBlocker quietEdit(edit);
                setCurrentIndex(decided.edit.selectedEntry);
            }
            write(before, *decided.edit.text);
            if (decided.edit.changeFires) reportChange();
            return false;
        }
        case quorin::KeyEffect::Backspaced: {
            // The line edit's own backspace removes what the model's edit
            // names and keeps its undo history. It reports the change when it
            // removed something; the model's change event also comes where
            // nothing was removed.
            const QString before = edit->text();
            edit->backspace();
            clearSelectedEntry();
            if (decided.edit.changeFires && edit->text() == before) reportChange();
            return false;
        }
        case quorin::KeyEffect::Inserted:
            clearSelectedEntry();
            return true;
    }
    return false;
}
