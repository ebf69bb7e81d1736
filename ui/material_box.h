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

#include "material_entry.h"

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

// The box's text, caret, selection, selected entry and NumericMode as the
// key rules read them.
quorin::MaterialBoxState ReadMaterialBox(const QComboBox* box);

// The box's change event (editTextChanged, which MaterialChange runs on) for
// a change that the line edit does not report itself: completion that
// reaches another entry, Backspace that removes nothing.
void ReportMaterialChange(QComboBox* box);

// The box's own completion of an accepted character: shows the completed
// entry with the completed rest selected and makes it the selected entry.
// The change event fires only when the selected entry changed, not for a
// new text of the same entry:
//   "[Material]", 'q'       -> "q[uartz 2.66]", quartz; change event
//   then 'u'                -> "qu[artz 2.66]", quartz; none
// False, changing nothing, when no entry begins with the typed text.
bool CompleteMaterialBox(QComboBox* box, char key);
