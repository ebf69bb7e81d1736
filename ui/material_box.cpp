#include "material_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <limits>

#include "guard.h"
#include "list_keys.h"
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

// The same text with its caret and selection as before.
void KeepSelection(QLineEdit* edit, const EditState& shown) {
    const EditState after = Capture(edit);
    if (after.text == shown.text &&
        (after.cursor != shown.cursor || after.selectionStart != shown.selectionStart ||
         after.selectionLength != shown.selectionLength)) {
        const QSignalBlocker quiet(edit);
        Restore(edit, shown);
    }
}

quorin::ListKey ListKeyOf(int key) {
    using quorin::ListKey;
    switch (key) {
        case Qt::Key_Up:
            return ListKey::Up;
        case Qt::Key_Down:
            return ListKey::Down;
        case Qt::Key_PageUp:
            return ListKey::PageUp;
        case Qt::Key_PageDown:
            return ListKey::PageDown;
        case Qt::Key_Home:
            return ListKey::Home;
        case Qt::Key_End:
            return ListKey::End;
        case Qt::Key_F4:
            return ListKey::F4;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ListKey::Enter;
        case Qt::Key_Escape:
            return ListKey::Escape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return ListKey::Tab;
        default:
            return ListKey::Other;
    }
}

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
    // Installed after the list's own filter, so it comes first: Qt's list
    // would search typed keys itself and close on F4 only to open again.
    view()->installEventFilter(this);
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

void MaterialBox::chosen(int index, bool reportsChange) {
    // The combo box has shown the entry already; the model's choice is the
    // same text, wholly selected, which the box takes over as it stands.
    const QString before = lineEdit()->text();
    const quorin::MaterialEdit decided =
        quorin::DecideMaterialChoice(materialView(), quorin::MaterialEntries(), index);
    numericMode_ = decided.numericMode;
    if (decided.text) write(before, *decided.text);
    if (reportsChange && decided.changeFires) reportChange();
}

void MaterialBox::choose(int index) {
    {
        // The entry's text is the model's to write; the change is reported
        // once, also when the same entry is chosen again.
        const QSignalBlocker quiet(lineEdit());
        setCurrentIndex(index);
    }
    chosen(index, true);
}

void MaterialBox::showPopup() {
    // Qt's line edit drops its selection when the list takes the focus, at
    // once and again in a call it queues, and on some platforms when it
    // gives the focus back; the list leaves the box as it was.
    QLineEdit* edit = lineEdit();
    const EditState shown = Capture(edit);
    QComboBox::showPopup();
    // With no entry to show, the list opens where the user left it.
    if (currentIndex() < 0) view()->verticalScrollBar()->setValue(listScroll_);
    highlightSelectedEntry();
    KeepSelection(edit, shown);
    QMetaObject::invokeMethod(
        this, [edit, shown] { KeepSelection(edit, shown); }, Qt::QueuedConnection);
}

void MaterialBox::hidePopup() {
    QLineEdit* edit = lineEdit();
    const EditState shown = Capture(edit);
    listScroll_ = view()->verticalScrollBar()->value();
    QComboBox::hidePopup();
    KeepSelection(edit, shown);
}

void MaterialBox::highlightRow(int row) {
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    view()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view()->scrollTo(index);
}

void MaterialBox::highlightSelectedEntry() {
    if (currentIndex() >= 0)
        highlightRow(currentIndex());
    else
        view()->selectionModel()->clear();
}

bool MaterialBox::listKey(const QKeyEvent& event) {
    const bool open = view()->isVisible();
    const QModelIndex highlighted = view()->currentIndex();
    const quorin::ListState list{open, currentIndex(),
                                 highlighted.isValid() ? highlighted.row() : -1, count(),
                                 maxVisibleItems()};
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const quorin::ListKeyAnswer decided =
        quorin::DecideListKey(list, ListKeyOf(event.key()), modifiers.testFlag(Qt::AltModifier),
                              modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier));
    using quorin::ListAct;
    switch (decided.act) {
        case ListAct::NotTheLists:
            return false;
        case ListAct::Choose:
            if (decided.row >= 0) choose(decided.row);
            return true;
        case ListAct::Open:
            showPopup();
            return true;
        case ListAct::Highlight:
            if (decided.row >= 0) highlightRow(decided.row);
            return true;
        case ListAct::Close:
            hidePopup();
            return true;
        case ListAct::CloseChoosing:
            hidePopup();
            if (decided.row >= 0) choose(decided.row);
            return true;
        case ListAct::CloseAndGoOn:
            hidePopup();
            return false;
    }
    return false;
}

void MaterialBox::keyPressEvent(QKeyEvent* event) {
    bool taken = false;
    RunGuarded([&] { taken = listKey(*event); });
    if (taken) return;
    // The combo box would move through the list on these keys whatever the
    // table says; the line edit takes them as it does any other.
    if (ListKeyOf(event->key()) != quorin::ListKey::Other)
        lineEdit()->event(event);
    else
        QComboBox::keyPressEvent(event);
}

bool MaterialBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view()) return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key is the box's or the list's, never a shortcut, and the
            // list's own filter would act on this one already.
            event->accept();
            return true;
        case QEvent::KeyPress: {
            // Keys typed right after Enter chose an entry can still arrive
            // here with the list closed: the X server sends them to the popup
            // while it holds the keyboard, and Qt's X11 platform keeps handing
            // them to the popup's window until the main window's focus-in
            // arrives. listKey reads the list as closed then, so they reach
            // the box as every key after the list closes does.
            auto* stroke = static_cast<QKeyEvent*>(event);
            bool taken = false;
            RunGuarded([&] { taken = listKey(*stroke); });
            if (taken) return true;
            // A typed character, or a key that changed the box, shows the
            // selected entry again; a caret move or a lone modifier does not.
            const quorin::MaterialView before = materialView();
            QCoreApplication::sendEvent(this, stroke);
            const quorin::MaterialView after = materialView();
            const bool changed = after.box.text != before.box.text ||
                                 after.box.anchor != before.box.anchor ||
                                 after.selectedEntry != before.selectedEntry;
            if (view()->isVisible() && (changed || TypedCharacter(*stroke)))
                highlightSelectedEntry();
            return true;
        }
        case QEvent::InputMethod:
            QCoreApplication::sendEvent(this, event);
            if (view()->isVisible()) highlightSelectedEntry();
            return true;
        default:
            return false;
    }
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
