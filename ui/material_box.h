// The material box's own state, kept with the box itself.
//
// The selected entry is the combo box's current index: set by choosing from
// the list (mouse, or Up/Down on the box), none again as soon as the user
// edits the text. NumericMode, 1 while the user types a gravity, is a property
// of the box, 0 at start.
//
//   choose "quartz 2.66", then Backspace -> text "quartz 2.6", no entry selected
//   Enter on a text that equals an entry  -> still no entry selected
#pragma once

#include <QStringList>

class QComboBox;

// Editable, no completer of Qt's own, Enter never adds an entry, 8 entries
// visible in the drop-down, NumericMode 0.
void SetUpMaterialBox(QComboBox* box);

// Appends entries in the given order; the text and the selected entry stay.
void AddEntries(QComboBox* box, const QStringList& entries);

// Leaves no entry selected while the text, caret and selection stay as they
// are; no text change is reported.
void ClearSelectedEntry(QComboBox* box);

int NumericMode(const QComboBox* box);
void SetNumericMode(QComboBox* box, int mode);
