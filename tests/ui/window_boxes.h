// The main window's boxes as the window tests reach them: a line edit is its
// own text field, an editable combo box holds one.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <memory>

#include "Unit1.h"
#include "dialog_watcher.h"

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

// A test class of the main window: each test function gets a new window,
// shown and active, and a DialogWatcher that fails the test on a dialog it
// did not take, so that a stray message box fails rather than hangs it.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TQuorin> window;
    std::unique_ptr<DialogWatcher> watcher;

private slots:
    void init() {
        watcher = std::make_unique<DialogWatcher>();
        window = std::make_unique<TQuorin>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() {
        window.reset();
        watcher->expectNothingLeft();
        watcher.reset();
    }
};
