// The main window's boxes as the window tests reach them: a line edit is its
// own text field, an editable combo box holds one.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

inline QLineEdit* TextFieldOf(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

// The box whose text a focus widget edits (an editable combo box's line edit
// stands for the combo box).
inline QWidget* BoxOf(QWidget* focus) {
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget())) return focus->parentWidget();
    return focus;
}
