// The material box: an editable combo box that keeps NumericMode with it and
// carries out what the plain model (material_entry.h) decides for a typed
// character.
//
// The selected entry is the combo box's current index: set by choosing from
// the list (mouse, or Up/Down on the box) or by completion, none again as
// soon as the user edits the text. NumericMode, 1 while the user types a
// gravity, is 0 at start.
//
//   choose "quartz 2.66", then Backspace -> text "quartz 2.6", no entry selected
//   Enter on a text that equals an entry  -> still no entry selected
//
// The list's keys (list_keys.h) are decided before the combo box or its
// dropped-down list sees them. While the list is down, every other key goes
// to the box as if the list were closed, and the list then highlights the
// selected entry, or no row:
//   F4, q   -> "q[uartz 2.66]", list down with quartz highlighted
//   Escape  -> list closed, "q[uartz 2.66]" as it was
#pragma once

#include <QComboBox>
#include <QStringList>

#include "material_edit.h"

class QLineEdit;

// A line edit's text and selection as the model reads them: QString
// positions, the caret at the user's end of the selection.
quorin::BoxText BoxTextOf(const QLineEdit* edit);

// The boxes have no length limit: a line edit otherwise cuts what is pasted
// or typed beyond 32,767 characters, without a sign.
void RemoveLengthLimit(QLineEdit* edit);

class MaterialBox : public QComboBox {
    Q_OBJECT

public:
    // Editable, no completer of Qt's own, no length limit, Enter never adds an
    // entry, 8 entries visible in the drop-down, NumericMode 0.
    explicit MaterialBox(QWidget* parent = nullptr);

    int numericMode() const { return numericMode_; }
    void setNumericMode(int mode) { numericMode_ = mode; }

    // Appends entries in the given order; the text and the selected entry stay.
    void addEntries(const QStringList& entries);

    // Leaves no entry selected while the text, caret and selection stay as
    // they are; no text change is reported.
    void clearSelectedEntry();

    // Clear Form's reset: the start text with no entry selected; NumericMode
    // stays as it was.
    void clearForm(const QString& startText);

    // The box as the model reads it: text, selection with its direction,
    // selected entry and NumericMode.
    quorin::MaterialView materialView() const;
    // The same box as the key rules judge it, one byte per unit.
    quorin::MaterialBoxState state() const;

    // Carries out what the model decided for a typed character. Completion
    // and backspace are written here; an inserted character is left to the
    // line edit's own insertion, which keeps its undo history, so this
    // returns true for it. A rejected key leaves text and selection alone.
    // The change event fires exactly when the model says so:
    //   "[Material]", 'q'   -> "q[uartz 2.66]", quartz; change event
    //   then 'u'            -> "qu[artz 2.66]", quartz; none
    bool carryOut(const quorin::MaterialKeyEdit& decided);

    // Drops the list down with the selected entry highlighted, or no row; with
    // none the list stays scrolled where it was.
    void showPopup() override;
    // Closes the list; the box keeps its text and selection.
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The dropped-down list's keys: the list's own by the table, every other
    // one goes to the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Carries out the table's answer for the key; false when the key goes
    // on to the box.
    bool listKey(const QKeyEvent& event);
    // An entry chosen by a key: the model's choice, and the change event.
    void choose(int index);
    // The dropped-down list highlights the selected entry, or no row.
    void highlightSelectedEntry();
    void highlightRow(int row);

    // The line edit changed its text itself: the model's user-edit rule.
    void userEdited();
    // An entry chosen from the list: the model's choice. The change event is
    // the combo box's own unless `reportsChange`.
    void chosen(int index, bool reportsChange = false);
    // Writes a text edit with the line edit silent; `before` is the text the
    // edit was decided on.
    void write(const QString& before, const quorin::TextEdit& edit);

    // The change event (editTextChanged, which MaterialChange runs on) for a
    // change that the line edit does not report itself.
    void reportChange();

    int numericMode_ = 0;
    int listScroll_ = 0;  // where the list stood when it closed
};
