// The key rules of the three boxes through the real window: key strokes sent
// to TQuorin as Qt delivers them, the boxes read back afterwards.
//
// A box's state is written with its selection in brackets or its caret as a
// bar: "q[uartz 2.66]" has "uartz 2.66" selected, ".0|00" the caret after the
// first zero. Key sequences are typed characters with named strokes in angle
// brackets: "qu<bs><^c><s-ins>".
//
// A stroke carries either the text a synthesized test event has (Ctrl+C ->
// "c") or the text the X11 platform delivers (Ctrl+C -> "\x03"); every table
// row runs with both, the random streams alternate. The boxes must not care.
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <random>

#include "Unit1.h"
#include "application.h"
#include "dialog_watcher.h"
#include "line_edit_model.h"
#include "material_box.h"
#include "material_entry.h"
#include "material_table.h"
#include "numeric_key.h"
#include "window_boxes.h"

namespace {

// Holds both texts of one key press side by side, so that a single table of named strokes serves
// both kinds of run. Key, modifiers and name are the same in both; Send picks the text.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString testText;  // what QTest puts in the event
    QString x11Text;   // what the xcb platform puts in it
    QString name;
};

// Ctrl with a letter: QTest carries the letter, X11 the control character.
Stroke Control(char letter, Qt::KeyboardModifiers extra = {}) {
    // Counts on from Qt::Key_A, so 'c' gives Key_A + 2, which is Key_C. The letter must be a
    // lower-case a to z, also when Shift is among the extra modifiers.
    const Qt::Key key = Qt::Key(Qt::Key_A + (letter - 'a'));
    const char shown = extra & Qt::ShiftModifier ? char(letter - 'a' + 'A') : letter;
    // The control character is the letter's place in the alphabet: 'c' gives 3, 'z' gives 26.
    // Shift does not change it; it changes the test text and the name, so Ctrl+Shift+Z is "^Z"
    // beside the plain "^z".
    return {key, Qt::ControlModifier | extra, QString(QLatin1Char(shown)),
            QString(QChar(char16_t(letter - 'a' + 1))), QStringLiteral("^") + QLatin1Char(shown)};
}

// The named strokes of the key sequences.
const QMap<QString, Stroke>& NamedStrokes() {
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // can be held.
    static const QMap<QString, Stroke> strokes = [] {
        const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), ctrl(Qt::ControlModifier);
        QMap<QString, Stroke> map;
        auto add = [&map](const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers,
                          const QString& text) {
            // Gives both platforms the same text. Keys that type nothing get an empty one, and the
            // random tests rely on that: an empty x11Text is how they recognise a stroke that
            // merely moves the caret or the selection.
            map[name] = {key, modifiers, text, text, name};
        };
        add("bs", Qt::Key_Backspace, none, "\b");
        add("^bs", Qt::Key_Backspace, ctrl, "\b");
        add("s-bs", Qt::Key_Backspace, shift, "\b");
        add("del", Qt::Key_Delete, none, "\x7f");
        add("^del", Qt::Key_Delete, ctrl, "\x7f");
        add("enter", Qt::Key_Return, none, "\r");
        add("esc", Qt::Key_Escape, none, "\x1b");
        add("left", Qt::Key_Left, none, "");
        add("right", Qt::Key_Right, none, "");
        add("home", Qt::Key_Home, none, "");
        add("end", Qt::Key_End, none, "");
        add("s-left", Qt::Key_Left, shift, "");
        add("s-home", Qt::Key_Home, shift, "");
        add("s-end", Qt::Key_End, shift, "");
        add("s-right", Qt::Key_Right, shift, "");
        add("s-ins", Qt::Key_Insert, shift, "");      // paste
        add("^ins", Qt::Key_Insert, ctrl, "");        // copy
        add("s-del", Qt::Key_Delete, shift, "\x7f");  // cut
        add("down", Qt::Key_Down, none, "");
        add("up", Qt::Key_Up, none, "");
        add("a-e", Qt::Key_E, Qt::AltModifier, "e");
        add("a-5", Qt::Key_5, Qt::AltModifier, "5");
        add("m-7", Qt::Key_7, Qt::MetaModifier, "7");
        for (char letter = 'a'; letter <= 'z'; ++letter)
            map[Control(letter).name] = Control(letter);
        // Needs no care about overwriting the loop before it: the names come out in upper case and
        // QMap compares keys with case.
        for (const char letter : {'c', 'v', 'z'})  // Ctrl+Shift+Z is redo
            map[Control(letter, shift).name] = Control(letter, shift);

        // The names of tests/key_sequences.json.
        const QList<QPair<QString, QString>> tableNames = {
            {"Backspace", "bs"},      {"Ctrl+Backspace", "^bs"}, {"Shift+Backspace", "s-bs"},
            {"Delete", "del"},        {"Enter", "enter"},        {"Escape", "esc"},
            {"Left", "left"},         {"Right", "right"},        {"Home", "home"},
            {"End", "end"},           {"Shift+Left", "s-left"},  {"Shift+Right", "s-right"},
            {"Shift+Home", "s-home"}, {"Shift+End", "s-end"},    {"Up", "up"},
            {"Down", "down"},         {"Alt+E", "a-e"},          {"Alt+5", "a-5"},
            {"Ctrl+Shift+Z", "^Z"}};
        // Must run after the strokes above have been added, "^Z" among them. The lookup with []
        // creates an empty stroke for a name it does not find, so a misspelt second name would go
        // unnoticed here.
        for (const auto& [table, own] : tableNames) map[table] = map[own];
        for (char letter = 'a'; letter <= 'z'; ++letter)
            map[QStringLiteral("Ctrl+") + QChar(letter).toUpper()] = Control(letter);
        return map;
    }();
    return strokes;
}

// Turns one character into the stroke that types it: 'q' becomes the Q key without modifiers, 'Q'
// the same key with Shift. Shift is set for upper-case letters alone, not for symbols that need it
// on a keyboard.
Stroke Typed(QChar c) {
    // Qt's key codes for printable ASCII are the characters' upper-case codes.
    const Qt::Key key = Qt::Key(c.toUpper().unicode());
    const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    return {key, modifiers, QString(c), QString(c), QString(c)};
}

// "qu<bs><^c>" -> q, u, Backspace, Ctrl+C.
QList<Stroke> Strokes(const QString& keys) {
    QList<Stroke> strokes;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].isHighSurrogate() && i + 1 < keys.size()) {
            // A character beyond the BMP has no key code of its own.
            const QString pair = keys.mid(i, 2);
            // Both halves of the pair travel as the text of one event. Sent as two strokes, the
            // box would receive half a character at a time. The extra step of i skips the low
            // half.
            strokes << Stroke{Qt::Key_unknown, {}, pair, pair, pair};
            ++i;
            continue;
        }
        if (keys[i] != QLatin1Char('<')) {
            strokes << Typed(keys[i]);
            continue;
        }
        // An opening bracket always starts a name here, so "<" itself cannot be typed by a
        // sequence. A missing ">" or an unknown name aborts the whole program, so that a typo in a
        // row cannot pass as a key that does nothing.
        const int close = keys.indexOf(QLatin1Char('>'), i);
        const QString name = keys.mid(i + 1, close - i - 1);
        if (close < 0 || !NamedStrokes().contains(name))
            qFatal("unknown stroke in %s", qPrintable(keys));
        strokes << NamedStrokes()[name];
        // Leaves i on the closing bracket; the loop's own step then goes past it.
        i = close;
    }
    return strokes;
}

// Sends a press followed by a release. The text is handed over explicitly, since otherwise QTest
// would derive one from the key and the two kinds of run could not differ.
void Send(QWidget* target, const Stroke& stroke, bool x11) {
    QTest::sendKeyEvent(QTest::Click, target, stroke.key, x11 ? stroke.x11Text : stroke.testText,
                        stroke.modifiers);
}

// A box's text with its selection in brackets or its caret as a bar.
QString Marked(const QLineEdit* field) {
    QString text = field->text();
    if (field->hasSelectedText()) {
        const int start = field->selectionStart();
        // The closing bracket goes in first, because the opening one shifts what follows it. For
        // "quartz 2.66" with 10 units selected from 1, "]" goes in at 11 and "[" at 1, which gives
        // "q[uartz 2.66]". The result does not tell in which direction the selection was made.
        text.insert(start + field->selectionLength(), QLatin1Char(']'));
        text.insert(start, QLatin1Char('['));
    } else {
        text.insert(field->cursorPosition(), QLatin1Char('|'));
    }
    return text;
}

// The reverse of Marked. The text must carry either a pair of brackets or a bar, and none of these
// characters can be part of the box's own text. QLineEdit::setText also clears the undo history,
// so a later undo cannot go back beyond the marked state.
void SetMarked(QLineEdit* field, const QString& marked) {
    QString text = marked;
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        text.remove(open, 1);
        // Searched after "[" is gone, so the position already counts in the final text: "q[uartz
        // 2.66]" has open 1 and close 11, hence 10 units selected. The selection runs forwards,
        // with the caret at its end.
        const int close = text.indexOf(QLatin1Char(']'));
        text.remove(close, 1);
        field->setText(text);
        field->setSelection(open, close - open);
    } else {
        // Reached when there is no bracket, so the bar has to be there; without it the search
        // gives -1, which is no caret position.
        const int caret = text.indexOf(QLatin1Char('|'));
        text.remove(caret, 1);
        field->setText(text);
        field->setCursorPosition(caret);
    }
}

// The first list entry with this text; -1 for "".
int EntryIndex(const QComboBox* box, const QString& entry) {
    // MatchFixedString compares the whole item but ignores case unless the second flag is added. A
    // text that is not in the list also gives -1, just like "", so a caller that must tell them
    // apart has to check, as materialBox does for its start entry.
    return entry.isEmpty() ? -1
                           : box->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// The reverse of EntryIndex: no entry becomes the empty string, which is how the tables write it.
QString EntryText(const QComboBox* box, int index) {
    return index < 0 ? QString() : box->itemText(index);
}

// Puts text, selection, entry and mode into one string, so that a single comparison covers the
// whole state and a failure message shows all of it. The brackets go in from the back, as in
// Marked.
QString Show(const quorin::MaterialBoxState& s) {
    QString text = QString::fromStdString(s.text);
    if (s.selLength > 0) {
        text.insert(s.selStart + s.selLength, QLatin1Char(']'));
        text.insert(s.selStart, QLatin1Char('['));
    } else {
        text.insert(s.selStart, QLatin1Char('|'));
    }
    return QStringLiteral("%1 entry %2 mode %3").arg(text).arg(s.selectedEntry).arg(s.numericMode);
}

// A command of the line edit's context menu, built as a right click builds
// it (its commands are enabled by the box's state at that moment). The menu
// goes with the box.
QAction* MenuCommand(QLineEdit* field, const char* caption) {
    QMenu* menu = field->createStandardContextMenu();
    // The flags are passed along because setParent with a parent alone resets them, which would
    // turn the popup into an ordinary child widget inside the box.
    menu->setParent(field, menu->windowFlags());
    // Compares the beginning only, since Qt may append the shortcut to a command's text. A
    // disabled command does not count: triggering it would do nothing and the test would blame the
    // box. As the menu reflects one moment, each command needs a menu of its own.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String(caption)) && action->isEnabled()) return action;
    qFatal("no enabled %s in the context menu", caption);
}

}  // namespace

// Qt Test runs the private slots as tests in the order of their declaration and calls a slot
// ending in _data first to fill the rows of its namesake. A new test therefore has to be declared
// among the slots, while helpers belong in the plain private part, where they are not run.
class KeyRulesTest : public WindowTest {
    Q_OBJECT

private slots:

    void keysGoToTheBoxes();
    void keySequences_data();
    void keySequences();
    void numericBoxes_data();
    void numericBoxes();
    void materialBox_data();
    void materialBox();
    void clipboardKeys_data();
    void clipboardKeys();
    void wholeCharactersAndBackwardSelections_data();
    void wholeCharactersAndBackwardSelections();
    void inputMethodTextIsTyped_data();
    void inputMethodTextIsTyped();
    void contextMenuEditsAreNotFiltered();
    void tabMovesOnFromEveryBox();
    void clearFormKeepsNumericMode();
    void randomMaterialStrokesFollowThePlainRules();
    void randomNumericStrokesFollowThePlainRules();

private:
    // Focuses the box and puts it in the marked state; the strokes then go
    // where the platform would send them, to the focus widget.
    QWidget* prepare(QWidget* box, const QString& marked);
    void type(const QString& keys, bool x11);
    QWidget* boxNamed(const QString& name) const;
};

// Finds a box by its object name, which is what the box column of the tables holds. An unknown
// name gives null.
QWidget* KeyRulesTest::boxNamed(const QString& name) const {
    return window->centralWidget()->findChild<QWidget*>(name);
}

QWidget* KeyRulesTest::prepare(QWidget* box, const QString& marked) {
    // Focus comes first and the marked state second, so that nothing the focus change does to the
    // selection survives. QLineEdit selects its whole text when it is reached by Tab, for example;
    // the reason given here does not ask for that.
    box->setFocus(Qt::OtherFocusReason);
    SetMarked(TextFieldOf(box), marked);
    // Returns what really has the focus, not the box asked for, so that callers can compare the
    // two and fail before any key is sent.
    return QApplication::focusWidget();
}

void KeyRulesTest::type(const QString& keys, bool x11) {
    // Asks for the focus widget again before every stroke. Should a stroke move the focus, the
    // next one follows it as on a desktop, and the focus comparison after the sequence shows it.
    for (const Stroke& stroke : Strokes(keys)) Send(QApplication::focusWidget(), stroke, x11);
}

void KeyRulesTest::keysGoToTheBoxes() {
    // The window filters the keys of the boxes themselves; an editable combo
    // box has the focus itself, its line edit being only its proxy.
    for (QWidget* box :
         {static_cast<QWidget*>(window->VolFactor), static_cast<QWidget*>(window->Width),
          static_cast<QWidget*>(window->Material)}) {
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), box);
    }
    // An editable QComboBox comes with a completer of its own. Left in place, it would complete
    // typed text beside the window's own rules.
    QCOMPARE(window->Material->completer(), nullptr);
}

// The rows of tests/key_sequences.json, each typed with QTest's and with
// X11's texts into a box reset to the row's start.
void KeyRulesTest::keySequences_data() {
    QTest::addColumn<QJsonObject>("row");
    QFile file(QStringLiteral(QUORIN_KEY_SEQUENCES));
    // Failing here reports an unreadable or malformed table as such; the same goes for the parse
    // check below. Otherwise the test would just find no rows.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll(), &error);
    QVERIFY2(!table.isNull(), qPrintable(error.errorString()));
    for (const QJsonValue row : table[QStringLiteral("rows")].toArray())
        QTest::newRow(qPrintable(row[QStringLiteral("name")].toString())) << row.toObject();
}

void KeyRulesTest::keySequences() {
    QFETCH(QJsonObject, row);
    // The object is not const, so asking for a missing key adds it with a null value, which reads
    // as "" or as the default given. For the optional keys entry, mode, changes and result,
    // contains must therefore be asked before field; the other way round they would seem present.
    const auto field = [&row](const char* name) { return row[QLatin1String(name)]; };
    // A row can name a reason to be skipped under "window". Without one the text is empty and the
    // row runs.
    const QString skip = field("skip")[QStringLiteral("window")].toString();
    if (!skip.isEmpty()) QSKIP(qPrintable(skip));

    for (const bool x11 : {false, true}) {
        const QString run = QLatin1String(x11 ? "X11: " : "QTest: ");
        window->VolFactor->setText(field("volFactor").toString(QStringLiteral(".000")));
        window->Width->setText(field("width").toString());
        QGuiApplication::clipboard()->setText(field("clipboard").toString());
        QWidget* box = boxNamed(field("box").toString());
        QVERIFY(box);
        auto* material = qobject_cast<MaterialBox*>(box);
        // Done before prepare, because changing the index also changes the edit text. The start
        // text is put in afterwards, and the mode comes last so that nothing in the set-up can
        // leave another one behind.
        if (material) material->setCurrentIndex(-1);
        QCOMPARE(prepare(box, field("start").toString()), box);
        if (material) material->setNumericMode(0);

        // Created after the set-up and anew in each run, so the count holds just the changes made
        // by the row's keys, summed over the whole sequence.
        QSignalSpy changed(window->Material, &QComboBox::editTextChanged);
        type(field("keys").toString(), x11);
        const QString actual = Marked(TextFieldOf(box));
        const QString expected = field("text").toString();
        QVERIFY2(actual == expected,
                 qPrintable(run + actual + QStringLiteral(", expected ") + expected));
        QCOMPARE(QApplication::focusWidget(), box);
        // A row for a numeric box ends here, with its text and focus compared. The keys below are
        // read for the material box alone.
        if (!material) continue;
        // Compared only if the row mentions it. An empty entry in the row is a real expectation,
        // namely that no entry is chosen, and differs from leaving the key out.
        if (row.contains(QLatin1String("entry"))) {
            const QString entry = EntryText(material, material->currentIndex());
            QVERIFY2(entry == field("entry").toString(),
                     qPrintable(run + QStringLiteral("entry ") + entry));
        }
        if (row.contains(QLatin1String("mode")))
            QVERIFY2(
                material->numericMode() == field("mode").toInt(),
                qPrintable(run + QStringLiteral("NumericMode %1").arg(material->numericMode())));
        if (row.contains(QLatin1String("changes")))
            QVERIFY2(changed.size() == field("changes").toInt(),
                     qPrintable(run + QStringLiteral("%1 change events").arg(changed.size())));
        // Comes last, since the click acts on the form as the strokes left it and the comparisons
        // above should see the boxes before that.
        if (row.contains(QLatin1String("result"))) {
            QTest::mouseClick(window->Calculate, Qt::LeftButton);
            QCOMPARE(window->Result->text(), field("result").toString());
        }
    }
}

// What only the desktop does: Ctrl+Delete deletes a word where each
// platform's own text fields stop (README). The keys every edition types
// alike are rows of tests/key_sequences.json.
void KeyRulesTest::numericBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("Ctrl+Delete removes a word") << "Width" << "|12" << "<^del>" << "|";
    // clang-format on
}

void KeyRulesTest::numericBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    for (const bool x11 : {false, true}) {
        auto* field = qobject_cast<QLineEdit*>(boxNamed(box));
        QVERIFY(field);
        // Resets text and caret for the second run, which would otherwise start from the result of
        // the first.
        QCOMPARE(prepare(field, start), field);
        type(keys, x11);
        QVERIFY2(Marked(field) == expected,
                 qPrintable(QStringLiteral("%1 text: %2, expected %3")
                                .arg(x11 ? "X11" : "QTest", Marked(field), expected)));
        QCOMPARE(QApplication::focusWidget(), field);
    }
}

// Rows the shared table leaves out: it has no Meta key, which the browsers'
// drivers and xdotool press differently.
void KeyRulesTest::materialBox_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("startEntry");  // "" for none
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("keys");
    // Left empty, it stands for the text of the entry column; the test then compares the plain
    // text and leaves the selection aside.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("changes");  // change events (editTextChanged) on the way

    // clang-format off
    QTest::newRow("Meta with a character types nothing") << "[Material]" << "" << 0 << "<m-7>" << "[Material]" << "" << 0 << 0;
    // clang-format on
}

void KeyRulesTest::materialBox() {
    QFETCH(QString, start);
    QFETCH(QString, startEntry);
    QFETCH(int, startMode);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(QString, entry);
    QFETCH(int, mode);
    QFETCH(int, changes);

    for (const bool x11 : {false, true}) {
        const QString run = QLatin1String(x11 ? "X11: " : "QTest: ");
        MaterialBox* box = window->Material;
        box->setFocus(Qt::OtherFocusReason);
        const int startIndex = EntryIndex(box, startEntry);
        // Tells a misspelt start entry from an intended empty one, as both give -1. Without it the
        // row would quietly start with no entry chosen.
        QVERIFY2(startIndex >= 0 || startEntry.isEmpty(), qPrintable(startEntry));
        box->setCurrentIndex(startIndex);
        QCOMPARE(prepare(box, start), box);
        // Set after the index and the text, so that the row's start mode is what the first key
        // meets.
        box->setNumericMode(startMode);

        QSignalSpy changed(box, &QComboBox::editTextChanged);
        type(keys, x11);
        // A chosen entry's selection is the list's matter; the text is the entry.
        const QString shown = expected.isEmpty() ? entry : expected;
        const QString actual = expected.isEmpty() ? box->currentText() : Marked(box->lineEdit());
        QVERIFY2(actual == shown, qPrintable(run + actual + QStringLiteral(", expected ") + shown));
        QVERIFY2(box->currentIndex() == EntryIndex(box, entry),
                 qPrintable(run + QStringLiteral("entry ") + EntryText(box, box->currentIndex())));
        QVERIFY2(box->numericMode() == mode, qPrintable(run + QStringLiteral("NumericMode")));
        QVERIFY2(changed.size() == changes,
                 qPrintable(run + QStringLiteral("%1 change events").arg(changed.size())));
        // By default an editable QComboBox adds typed text to its list when Enter is pressed. An
        // unchanged count shows that no stroke did so.
        QCOMPARE(box->count(), int(quorin::MaterialCount));
        QCOMPARE(QApplication::focusWidget(), box);
    }
}

void KeyRulesTest::clipboardKeys_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboardAfter");

    // clang-format off
    for (const char* box : {"VolFactor", "Width"}) {
        const QString name = QLatin1String(box);
        QTest::addRow("%s: Ctrl+C, Ctrl+X and Ctrl+V do nothing", box) << name << "[12.5]" << "77" << "<^c><^x><^v>" << "[12.5]" << "77";
        QTest::addRow("%s: Ctrl+Shift+V pastes nothing either", box) << name << "12|" << "77" << "<^V>" << "12|" << "77";
        // The pasted "-3e" arrives whole, minus and letter included, so "12" becomes "12-3e".
        QTest::addRow("%s: Shift+Insert pastes without the filter", box) << name << "12|" << "-3e" << "<s-ins>" << "12-3e|" << "-3e";
        // Step by step: "2.5" is copied, 9 is added at the end to give "12.59", then the whole
        // text is selected and cut. The box ends empty with "12.59" in the clipboard. The earlier
        // copy is overwritten by then, as the clipboard is compared only at the end.
        QTest::addRow("%s: Ctrl+Insert copies, Shift+Delete cuts", box) << name << "1[2.5]" << "77" << "<^ins><end>9<home><s-end><s-del>" << "|" << "12.59";
    }
    QTest::newRow("Material: Ctrl+C copies the selection once") << "Material" << "q[uartz 2.66]" << "77" << "<^c>" << "q[uartz 2.66]" << "uartz 2.66";
    // A paste carried out twice, say by the window and by the line edit, would show as "x-1 ex-1
    // e".
    QTest::newRow("Material: Ctrl+V pastes once, unfiltered") << "Material" << "[Material]" << "x-1 e" << "<^v>" << "x-1 e|" << "x-1 e";
    QTest::newRow("Material: Ctrl+V over no selection inserts at the caret") << "Material" << "ab|c" << "12" << "<^v>" << "ab12|c" << "12";
    QTest::newRow("Material: Ctrl+X cuts once") << "Material" << "Ma[ter]ial" << "77" << "<^x>" << "Ma|ial" << "ter";
    QTest::newRow("Material: Ctrl+Shift+C copies as well") << "Material" << "[Mat]erial" << "77" << "<^C>" << "[Mat]erial" << "Mat";
    // "Mat" is copied and pasted at the end, giving "MaterialMat". That whole text is cut, which
    // empties the box, and pasted twice. A copy, cut or paste that ran twice or not at all would
    // change the final text.
    QTest::newRow("Material: copy, cut and paste in a row") << "Material" << "[Mat]erial" << "77" << "<^c><end><^v><home><s-end><^x><^v><^v>" << "MaterialMatMaterialMat|" << "MaterialMat";
    QTest::newRow("Material: Ctrl+Z after a cut undoes nothing") << "Material" << "Ma[ter]ial" << "77" << "<^x><^z>" << "Ma|ial" << "ter";
    QTest::newRow("Material: Shift+Insert pastes, Ctrl+Insert copies") << "Material" << "Mat|erial" << "3" << "<s-ins><home><s-right><^ins>" << "[M]at3erial" << "M";
    // clang-format on
}

void KeyRulesTest::clipboardKeys() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(QString, clipboardAfter);

    for (const bool x11 : {false, true}) {
        QWidget* target = boxNamed(box);
        QLineEdit* field = TextFieldOf(target);
        // Set again for each run, because the first run may have replaced it by a copy or a cut.
        QGuiApplication::clipboard()->setText(clipboard);
        QCOMPARE(prepare(target, start), target);
        type(keys, x11);
        const QString run = QLatin1String(x11 ? "X11: " : "QTest: ");
        QVERIFY2(Marked(field) == expected,
                 qPrintable(run + Marked(field) + QStringLiteral(", expected ") + expected));
        QVERIFY2(
            QGuiApplication::clipboard()->text() == clipboardAfter,
            qPrintable(run + QStringLiteral("clipboard ") + QGuiApplication::clipboard()->text()));
    }
}

void KeyRulesTest::wholeCharactersAndBackwardSelections_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // One character stored as two units, a surrogate pair, so removing a single unit would leave
    // half a character behind.
    const QString gem = QString::fromUtf16(u"\U0001F48E");
    // clang-format off
    QTest::newRow("Material: Backspace after a pasted gem removes it whole") << "Material" << "[Material]" << "ab" + gem << "<^v><bs>" << "ab|";
    // After "12", Shift+Left selects the 2 with the caret in front of it. Shift+Right then closes
    // the selection again, and 5 gives "125". Had Ctrl+C turned the selection forwards,
    // Shift+Right at the end of the text would leave the 2 selected, and 5 would replace it: "15".
    QTest::newRow("Material: Ctrl+C keeps a backward selection") << "Material" << "|" << "" << "12<s-left><^c><s-right>5" << "125|";
    for (const char* box : {"VolFactor", "Width"}) {
        const QString name = QLatin1String(box);
        // Two gems are pasted. Delete at the start has to take the first whole, Right has to step
        // over the second in one move, and Backspace has to take that one whole, which leaves
        // nothing.
        QTest::addRow("%s: Backspace after a pasted gem removes it whole", box) << name << "|" << gem + gem << "<s-ins><home><del><right><bs>" << "|";
        QTest::addRow("%s: Ctrl+C keeps a backward selection", box) << name << "|" << "" << "12<s-left><^c><s-right>5" << "125|";
    }
    // clang-format on
}

// A character beyond the BMP is two units of a box's text; a selection made
// backwards keeps its direction through a key that changes nothing.
void KeyRulesTest::wholeCharactersAndBackwardSelections() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    for (const bool x11 : {false, true}) {
        QWidget* target = boxNamed(box);
        if (auto* material = qobject_cast<MaterialBox*>(target)) {
            material->setCurrentIndex(-1);
            material->setNumericMode(0);
        }
        QGuiApplication::clipboard()->setText(clipboard);
        QCOMPARE(prepare(target, start), target);
        type(keys, x11);
        const QString run = QLatin1String(x11 ? "X11: " : "QTest: ");
        const QString actual = Marked(TextFieldOf(target));
        QVERIFY2(actual == expected,
                 qPrintable(run + actual + QStringLiteral(", expected ") + expected));
    }
}

void KeyRulesTest::inputMethodTextIsTyped_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("composing");  // shown while a dead key waits
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("entry");  // the material box's current index afterwards

    // The position in the material table serves as the expected index in the box, so the row
    // relies on the box listing its entries in the table's order. The table writes a comma where
    // the box shows a space.
    const int quartz = int(
        std::find(quorin::MaterialTable().begin(), quorin::MaterialTable().end(), "quartz,2.66") -
        quorin::MaterialTable().begin());
    // clang-format off
    QTest::newRow("a composed letter is refused in a numeric box") << "Width" << "8|" << "\u00b4" << "\u00e9" << "8|" << -1;
    QTest::newRow("a composed superscript is refused") << "VolFactor" << "|.000" << "^" << "\u00b2" << "|.000" << -1;
    // Starting from "8", the 5 and the first point are taken, the minus and the second point are
    // refused, and the 9 is taken: "85.9". Judged as a whole, the text would go in or stay out
    // complete.
    QTest::newRow("committed characters are judged one by one") << "Width" << "8|" << "" << "5.-.9" << "85.9|" << -1;
    QTest::newRow("a composed letter is refused in the material box") << "Material" << "[Material]" << "\u00b4" << "\u00e9" << "[Material]" << -1;
    QTest::newRow("a committed digit starts a gravity") << "Material" << "[Material]" << "" << "3.5" << "3.5|" << -1;
    // The letter replaces the selected "Material" and is completed to the first matching entry,
    // with the added part selected so that further typing replaces it.
    QTest::newRow("a committed letter completes like a typed one") << "Material" << "[Material]" << "" << "q" << "q[uartz 2.66]" << quartz;
    // clang-format on
}

void KeyRulesTest::inputMethodTextIsTyped() {
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(QString, composing);
    QFETCH(QString, committed);
    QFETCH(QString, expected);
    QFETCH(int, entry);

    QWidget* target = boxNamed(box);
    QLineEdit* field = TextFieldOf(target);
    QCOMPARE(prepare(target, start), target);
    if (!composing.isEmpty()) {
        // Carries text under composition and no commit string, as an input method sends it while
        // it waits for the next key.
        QInputMethodEvent preedit(composing, {});
        QCoreApplication::sendEvent(target, &preedit);
        // Nothing is the box's text yet.
        QCOMPARE(field->text(), QString(start).remove(QRegularExpression(QStringLiteral("[][|]"))));
    }
    // An event with an empty composing text ends the composition; its commit string is what the
    // input method delivers as final.
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QCoreApplication::sendEvent(target, &commit);
    QCOMPARE(Marked(field), expected);
    // The numeric boxes have no entries, so the -1 in their rows is not looked at.
    if (auto* combo = qobject_cast<QComboBox*>(target)) QCOMPARE(combo->currentIndex(), entry);
}

void KeyRulesTest::contextMenuEditsAreNotFiltered() {
    // The context menu's commands are the line edit's own (the combo box
    // opens its line edit's menu); none of them is a typed character.
    for (QWidget* box :
         {static_cast<QWidget*>(window->VolFactor), static_cast<QWidget*>(window->Width),
          static_cast<QWidget*>(window->Material)}) {
        QLineEdit* field = TextFieldOf(box);
        // Holds a minus, letters and a space, so a paste that went through the typing rules of a
        // numeric box could not arrive complete.
        QGuiApplication::clipboard()->setText(QStringLiteral("-1e5 x"));
        prepare(box, QStringLiteral("8|"));
        MenuCommand(field, "&Paste")->trigger();
        QCOMPARE(Marked(field), QStringLiteral("8-1e5 x|"));
        // Needs a freshly built menu, since there was nothing to undo when the one for Paste was
        // made. The undo goes back to "8", the state set by prepare, and only the text is
        // compared, not the caret.
        MenuCommand(field, "&Undo")->trigger();
        QCOMPARE(field->text(), QStringLiteral("8"));
    }
    QCOMPARE(window->Material->currentIndex(), -1);
}

void KeyRulesTest::tabMovesOnFromEveryBox() {
    const QList<QPair<QWidget*, QWidget*>> hops = {{window->VolFactor, window->Width},
                                                   {window->Width, window->Material},
                                                   {window->Material, window->Calculate}};
    for (const bool x11 : {false, true}) {
        for (const auto& [from, to] : hops) {
            prepare(from, QStringLiteral("8|"));
            type(QStringLiteral("<^a>"), x11);  // a rejected key does not hold the focus
            Send(QApplication::focusWidget(), {Qt::Key_Tab, {}, "\t", "\t", "tab"}, x11);
            QCOMPARE(QApplication::focusWidget(), to);
        }
        // The last hop has left the focus on the Calculate button, so one step back must reach the
        // material box.
        Send(QApplication::focusWidget(), {Qt::Key_Backtab, Qt::ShiftModifier, "", "\t", "s-tab"},
             x11);
        QCOMPARE(QApplication::focusWidget(), window->Material);
    }
}

void KeyRulesTest::clearFormKeepsNumericMode() {
    MaterialBox* box = window->Material;
    for (const bool x11 : {false, true}) {
        // Typing a gravity, Clear Form: still a gravity being typed.
        prepare(box, QStringLiteral("[Material]"));
        type(QStringLiteral("3"), x11);
        // The digit replaced the selected "Material" and switched the box to gravity entry, which
        // the rest of the test builds on.
        QCOMPARE(box->numericMode(), 1);
        QTest::mouseClick(window->ClearForm, Qt::LeftButton);
        QCOMPARE(box->currentText(), QStringLiteral("Material"));
        QCOMPARE(box->numericMode(), 1);
        // So a digit at the end of "Material" goes by the gravity rules.
        prepare(box, QStringLiteral("Material|"));
        // The 5 is accepted at the end, the q is refused because the mode is still 1. With the
        // text selected as a whole, as below, the same q starts a name instead and sets the mode
        // back to 0.
        type(QStringLiteral("5q"), x11);
        QCOMPARE(Marked(box->lineEdit()), QStringLiteral("Material5|"));

        // A completed entry, Clear Form: no entry, name entry stays.
        prepare(box, QStringLiteral("[Material5]"));
        type(QStringLiteral("q"), x11);
        QCOMPARE(box->numericMode(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("quartz 2.66"));
        QTest::mouseClick(window->ClearForm, Qt::LeftButton);
        QCOMPARE(box->currentText(), QStringLiteral("Material"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->numericMode(), 0);
    }
}

// Random strokes into the material box, each checked against the plain
// rules applied to the box as it stood before the stroke: what the window
// adds (event plumbing, the combo box, the clipboard) must change nothing.
void KeyRulesTest::randomMaterialStrokesFollowThePlainRules() {
    // Strokes listed twice, the space and Backspace, come up twice as often.
    const QStringList alphabet = {
        "q",       "u",      "a",     "r",        "Q",        "g",       "G",       "s",
        "o",       "d",      "y",     "c",        "z",        "x",       "p",       "e",
        "3",       "5",      "0",     ".",        "-",        " ",       " ",       "<bs>",
        "<bs>",    "<del>",  "<^c>",  "<^v>",     "<^x>",     "<^z>",    "<^a>",    "<left>",
        "<right>", "<home>", "<end>", "<s-left>", "<s-home>", "<s-end>", "<enter>", "<esc>",
        "<a-e>",   "<down>", "<up>"};
    const auto& entries = quorin::MaterialEntries();
    MaterialBox* box = window->Material;

    for (unsigned seed = 1; seed <= 24; ++seed) {
        // The standard fixes the numbers mt19937 yields for a seed, and the plain remainder below
        // adds nothing that depends on the library, as a distribution would. A seed from a failure
        // message therefore replays the same strokes anywhere.
        std::mt19937 random(seed);
        const bool x11 = seed % 2 == 0;
        QGuiApplication::clipboard()->setText(QStringLiteral("3.5"));
        box->setCurrentIndex(-1);
        prepare(box, QStringLiteral("[Material]"));
        box->setNumericMode(0);
        QString history;

        for (int step = 0; step < 60; ++step) {
            const QString keys = alphabet[int(random() % unsigned(alphabet.size()))];
            history += keys;
            const Stroke stroke = Strokes(keys).front();
            // Taken from the box afresh before each stroke, so a caret position the model does not
            // predict is carried on correctly and a failure points to the very stroke that caused
            // it.
            quorin::MaterialBoxState model = box->state();
            std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
            bool changeFired = false;
            bool moveOnly = false;

            // The model of the stroke.
            if (keys == "<down>" || keys == "<up>") {
                // Moves one entry and stops at both ends. With no entry chosen, -1, Down leads to
                // entry 0, while Up gives -2 and is left out; Up from entry 0 gives -1 and is left
                // out too.
                const int next = model.selectedEntry + (keys == "<down>" ? 1 : -1);
                if (next >= 0 && next < int(entries.size()) && next != model.selectedEntry) {
                    quorin::ChooseMaterialEntry(model, entries, next);
                    changeFired = true;
                }
                moveOnly = true;  // the list places the caret
            } else if (keys == "<del>") {
                // Has to be tested before the text is looked at: Delete carries a character as
                // well and would otherwise be passed to TypeMaterialKey as a typed one.
                changeFired = quorin::MaterialDelete(model);
            } else if (keys == "<a-e>") {
                // types nothing
            } else if (stroke.x11Text.isEmpty()) {
                moveOnly = true;
            } else {
                // The model takes the X11 text in both kinds of run, so Ctrl+C is always the
                // character 3 here, even when the event sent carries "c".
                const char typed = char(stroke.x11Text.front().unicode());
                if (keys == "<^c>") {
                    const std::string copied = quorin::MaterialCopy(model);
                    // With nothing copied, the clipboard is expected to keep what it held; the
                    // same goes for a cut.
                    if (!copied.empty()) clipboard = copied;
                } else if (keys == "<^v>") {
                    changeFired = quorin::MaterialPaste(model, clipboard);
                } else if (keys == "<^x>") {
                    const std::string cut = quorin::MaterialCut(model);
                    if (!cut.empty()) clipboard = cut, changeFired = true;
                }
                // The clipboard strokes pass through here as well, after their own effect. Either
                // step may report a change, and both together count as one.
                const quorin::KeyStroke effect = quorin::TypeMaterialKey(model, entries, typed);
                changeFired = changeFired || effect.changeFired;
            }

            QSignalSpy changed(box, &QComboBox::editTextChanged);
            Send(QApplication::focusWidget(), stroke, x11);
            const quorin::MaterialBoxState seen = box->state();
            // Takes over just the caret and selection from the box. Text, entry and mode stay the
            // model's, so a stroke that should only move is still caught if it changes any of
            // them.
            if (moveOnly) model.selStart = seen.selStart, model.selLength = seen.selLength;

            const QString where = QStringLiteral("seed %1 (%2) after %3: ")
                                      .arg(seed)
                                      .arg(x11 ? "X11" : "QTest")
                                      .arg(history);
            // The message holds the seed and every stroke so far, which is enough to repeat the
            // case by hand as a key sequence.
            QVERIFY2(Show(seen) == Show(model),
                     qPrintable(where + Show(seen) + QStringLiteral(", expected ") + Show(model)));
            // One stroke may fire at most one change event, even where it both removes a selection
            // and completes a name.
            QVERIFY2(changed.size() == (changeFired ? 1 : 0),
                     qPrintable(where + QStringLiteral("%1 change events").arg(changed.size())));
            QVERIFY2(QGuiApplication::clipboard()->text().toStdString() == clipboard,
                     qPrintable(where + QStringLiteral("clipboard ") +
                                QGuiApplication::clipboard()->text()));
            QCOMPARE(QApplication::focusWidget(), box);
        }
    }
}

void KeyRulesTest::randomNumericStrokesFollowThePlainRules() {
    const QStringList alphabet = {"0",     "1",        "8",        ".",       ".",       "-",
                                  "e",     " ",        "<bs>",     "<del>",   "<^c>",    "<^v>",
                                  "<^x>",  "<^z>",     "<^a>",     "<left>",  "<right>", "<home>",
                                  "<end>", "<s-left>", "<s-home>", "<enter>", "<a-5>"};
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        const bool x11 = seed % 2 == 0;
        // Paired with the parity above so that both boxes meet both texts: seed 1 is VolFactor
        // with QTest's, 2 Width with X11's, 3 Width with QTest's and 4 VolFactor with X11's.
        QLineEdit* field = seed % 4 < 2 ? window->VolFactor : window->Width;
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        prepare(field, seed % 4 < 2 ? QStringLiteral("[.000]") : QStringLiteral("|"));
        QString history;

        for (int step = 0; step < 50; ++step) {
            const QString keys = alphabet[int(random() % unsigned(alphabet.size()))];
            history += keys;
            const Stroke stroke = Strokes(keys).front();
            const std::string text = field->text().toStdString();
            const int start =
                field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            const int length = field->selectionLength();
            QString expected = field->text();
            int caret = start;
            bool moveOnly = stroke.x11Text.isEmpty();
            if (keys == "<del>") {
                // At the end of the text there is nothing to remove and QString leaves the text as
                // it is.
                expected.remove(start, length > 0 ? length : 1);
            } else if (!moveOnly && keys != "<a-5>") {
                const char typed = char(stroke.x11Text.front().unicode());
                // Gives back the character to enter, the backspace code, or zero for a refused
                // key. Control characters such as that of Ctrl+V are put to it too.
                const char accepted = quorin::NumericKeyPress(text, start, length, typed);
                if (accepted == quorin::BackspaceKey) {
                    // With "12" and the caret at 2, from is 1 and one character goes. At the start
                    // of the text from is 0 and the length 0, so nothing is removed. A selection
                    // is removed as it stands.
                    const int from = length > 0 ? start : std::max(start - 1, 0);
                    expected.remove(from, length > 0 ? length : start - from);
                    caret = from;
                } else if (accepted != '\0') {
                    // Enters the character the rule returned, not the one typed, in place of the
                    // selection, or at the caret if the length is 0.
                    expected.replace(start, length, QChar(accepted));
                    caret = start + 1;
                }
            }

            Send(QApplication::focusWidget(), stroke, x11);
            const QString where = QStringLiteral("%1 seed %2 (%3) after %4: ")
                                      .arg(field->objectName())
                                      .arg(seed)
                                      .arg(x11 ? "X11" : "QTest")
                                      .arg(history);
            QVERIFY2(field->text() == expected,
                     qPrintable(where + field->text() + QStringLiteral(", expected ") + expected));
            // The caret is compared only after a real change. A refused key may leave a selection
            // standing, and the moving strokes are not modelled at all.
            if (!moveOnly && field->text() != QString::fromStdString(text))
                QVERIFY2(field->cursorPosition() == caret && !field->hasSelectedText(),
                         qPrintable(where + Marked(field)));
            // None of the copy, cut and paste strokes may touch the clipboard from a numeric box,
            // so it keeps its start value throughout.
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
            QCOMPARE(QApplication::focusWidget(), field);
        }
    }
}

int main(int argc, char* argv[]) {
    // Written out in place of Qt's ready-made test main so that the tests run under this
    // application class. It has to exist before any widget is made, and as the first local object
    // it is also destroyed last.
    QuorinApplication application(argc, argv);
    KeyRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "key_rules_test.moc"
