// The material box's list keys through the real window: key strokes sent to
// the window as the platform sends them, so that they reach the dropped-down
// list while it is shown, the box and the list read back afterwards.
//
// A box is written with its selection in brackets or its caret as a bar:
// "q[uartz 2.66]". Key sequences are typed characters with named strokes in
// angle brackets: "<f4>q<esc>".
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "application.h"
#include "dialog_watcher.h"
#include "material_box.h"
#include "window_boxes.h"

namespace {

// One key press as QTest::sendKeyEvent needs it. The key and the text are kept apart because a
// printable key has both, while the arrow and paging strokes carry no text.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Looks up a stroke by the name that stood in angle brackets. The table is built once, on the
// first call.
Stroke Named(const QString& name) {
    const Qt::KeyboardModifiers none, alt(Qt::AltModifier);
    static const QMap<QString, Stroke> strokes = {
        {"up", {Qt::Key_Up, none, ""}},          {"down", {Qt::Key_Down, none, ""}},
        {"pgup", {Qt::Key_PageUp, none, ""}},    {"pgdn", {Qt::Key_PageDown, none, ""}},
        {"home", {Qt::Key_Home, none, ""}},      {"end", {Qt::Key_End, none, ""}},
        {"a-up", {Qt::Key_Up, alt, ""}},         {"a-down", {Qt::Key_Down, alt, ""}},
        {"f4", {Qt::Key_F4, none, ""}},          {"enter", {Qt::Key_Return, none, "\r"}},
        {"esc", {Qt::Key_Escape, none, "\x1b"}}, {"tab", {Qt::Key_Tab, none, "\t"}},
        {"bs", {Qt::Key_Backspace, none, "\b"}},
    };
    // Reading a missing name from the const map would yield a blank stroke, so a misspelt name
    // ends the run here rather than sending an empty key.
    if (!strokes.contains(name)) qFatal("unknown stroke %s", qPrintable(name));
    return strokes[name];
}

// Splits a key sequence into strokes in order: "<f4>q<esc>" gives F4, then Q with the text "q",
// then Escape. Each "<" needs a ">" after it, so neither character can itself be typed.
QList<Stroke> Strokes(const QString& keys) {
    QList<Stroke> strokes;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == QLatin1Char('<')) {
            const int close = keys.indexOf(QLatin1Char('>'), i);
            strokes << Named(keys.mid(i + 1, close - i - 1));
            // The loop's own increment then steps past the ">".
            i = close;
        } else {
            // Qt's key codes for these characters equal the upper-case character codes, so "q" is
            // sent as Key_Q while its text stays "q".
            strokes << Stroke{Qt::Key(keys[i].toUpper().unicode()), {}, QString(keys[i])};
        }
    }
    return strokes;
}

// Writes the field in the bracket or bar notation. A selection hides the caret, so which end of it
// the caret stands at is not recorded.
QString Marked(const QLineEdit* field) {
    QString text = field->text();
    if (field->hasSelectedText()) {
        const int start = field->selectionStart();
        // The closing bracket goes in first so that the start index still holds: with 10
        // characters selected from 1 in "quartz 2.66", "]" goes in at 11 and then "[" at 1.
        text.insert(start + field->selectionLength(), QLatin1Char(']'));
        text.insert(start, QLatin1Char('['));
    } else {
        text.insert(field->cursorPosition(), QLatin1Char('|'));
    }
    return text;
}

// The reverse of Marked. The text must hold either a bracket pair or a bar.
void SetMarked(QLineEdit* field, QString text) {
    const int open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        text.remove(open, 1);
        // Searched for after "[" is gone, so both indexes count in the plain text: "q[uartz 2.66]"
        // gives 1 and 11, a selection of 10 characters.
        const int close = text.indexOf(QLatin1Char(']'));
        text.remove(close, 1);
        field->setText(text);
        field->setSelection(open, close - open);
    } else {
        const int caret = text.indexOf(QLatin1Char('|'));
        text.remove(caret, 1);
        field->setText(text);
        field->setCursorPosition(caret);
    }
}

// These must match the list's entries to the letter, as start() finds them with findText and would
// otherwise select no entry.
const QString Quartz = QStringLiteral("quartz 2.66");
const QString Achroite = QStringLiteral("achroite (tourmaline) 3.03 - 3.10");
const QString Pyroxmangite = QStringLiteral("pyroxmangite 3.61 - 3.80");
const QString Realgar = QStringLiteral("realgar 3.48");

}  // namespace

// Each test sets the box up with start(), sends strokes with type(), then reads back the text, the
// entry and the list. Since the Q_OBJECT class stands in a .cpp file, the generated .moc has to be
// included after it.
class MaterialListTest : public WindowTest {
    Q_OBJECT

private slots:

    void listKeys_data();
    void listKeys();
    void tabClosesTheListAndMovesOn();
    void typedQWithTheListDownIsCalculatedAsQuartz();
    void aReopenedListStandsWhereItWasLeft();

private:
    void start(const QString& marked, const QString& entry);
    void type(const QString& keys);
    bool listShown() const { return window->Material->view()->isVisible(); }
    QString highlighted() const;
};

// Puts the box in a known state with the focus on it, as strokes go to the focus widget while the
// list is closed. An empty entry means index -1.
void MaterialListTest::start(const QString& marked, const QString& entry) {
    MaterialBox* box = window->Material;
    box->setFocus(Qt::OtherFocusReason);
    box->setCurrentIndex(entry.isEmpty() ? -1 : box->findText(entry));
    // Comes after setCurrentIndex, which writes the entry's own text into the field and would
    // overwrite the marked one.
    SetMarked(box->lineEdit(), marked);
    box->setNumericMode(0);
}

// Through the window, as the platform delivers keys: to the dropped-down
// list while it is shown, else to the focus widget.
void MaterialListTest::type(const QString& keys) {
    for (const Stroke& stroke : Strokes(keys))
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), stroke.key, stroke.text,
                            stroke.modifiers);
}

// Reads the view's current row, not the box's currentIndex(): moving through the open list shifts
// the former and leaves the latter until a row is chosen.
QString MaterialListTest::highlighted() const {
    const QModelIndex row = window->Material->view()->currentIndex();
    return row.isValid() ? window->Material->itemText(row.row()) : QString();
}

// Each row is one run of listKeys, its values in the order of the columns added here.
void MaterialListTest::listKeys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("startEntry");  // "" for none
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("highlight");  // "" for no row
    // How many times editTextChanged is expected while the keys are sent.
    QTest::addColumn<int>("changes");

    const QString q = QStringLiteral("q[uartz 2.66]");
    const QString zoisite = QStringLiteral("zoisite 3.35");
    // clang-format off
    QTest::newRow("closed: Up on the empty box does nothing") << "|" << "" << "<up><pgup><a-up>" << "|" << "" << false << "" << 0;
    QTest::newRow("closed: Down on the empty box chooses the first entry") << "|" << "" << "<down>" << "[" + Achroite + "]" << Achroite << false << "" << 1;
    QTest::newRow("closed: PageDown on the empty box chooses the first entry") << "|" << "" << "<pgdn>" << "[" + Achroite + "]" << Achroite << false << "" << 1;
    QTest::newRow("closed: Up after quartz chooses the entry before") << q << Quartz << "<up>" << "[" + Pyroxmangite + "]" << Pyroxmangite << false << "" << 1;
    QTest::newRow("closed: PageUp after quartz chooses the entry before") << q << Quartz << "<pgup>" << "[" + Pyroxmangite + "]" << Pyroxmangite << false << "" << 1;
    QTest::newRow("closed: Alt+Up after quartz chooses it and opens nothing") << q << Quartz << "<a-up>" << "[" + Pyroxmangite + "]" << Pyroxmangite << false << "" << 1;
    // Quartz to realgar to rhodizite: two steps, two text changes.
    QTest::newRow("closed: Down and PageDown choose one entry on each") << q << Quartz << "<down><pgdn>" << "[rhodizite 3.44]" << "rhodizite 3.44" << false << "" << 2;
    QTest::newRow("closed: Up on the first entry does nothing") << "[" + Achroite + "]" << Achroite << "<up>" << "[" + Achroite + "]" << Achroite << false << "" << 0;
    // The caret starts at the end, unselected, so choosing the entry anew would show up as
    // brackets.
    QTest::newRow("closed: Down on the last entry does nothing") << "zoisite 3.35|" << zoisite << "<down><pgdn>" << "zoisite 3.35|" << zoisite << false << "" << 0;
    QTest::newRow("closed: Home and End move the caret") << q << Quartz << "<home><end><home>" << "|quartz 2.66" << Quartz << false << "" << 0;
    QTest::newRow("closed: Enter and Escape change nothing") << q << Quartz << "<enter><esc>" << q << Quartz << false << "" << 0;
    QTest::newRow("closed: F4 opens on the selected entry") << q << Quartz << "<f4>" << q << Quartz << true << Quartz << 0;
    QTest::newRow("closed: Alt+Down opens with no row highlighted") << "|" << "" << "<a-down>" << "|" << "" << true << "" << 0;
    QTest::newRow("open: Down from no row reaches the first") << "|" << "" << "<f4><down>" << "|" << "" << true << Achroite << 0;
    // Two rows up, past pyroxmangite to pyrope, while the text, the entry and the count stay as
    // they were.
    QTest::newRow("open: Up and Alt+Up highlight the row before") << q << Quartz << "<f4><up><a-up>" << q << Quartz << true << "pyrope (garnet) 3.50 - 3.80" << 0;
    QTest::newRow("open: PageDown goes on seven rows") << q << Quartz << "<f4><pgdn>" << q << Quartz << true << "ruby (corundum) 4.00 - 4.10" << 0;
    QTest::newRow("open: PageUp goes back seven rows") << q << Quartz << "<f4><pgup>" << q << Quartz << true << "pollucite 2.90" << 0;
    QTest::newRow("open: Home and End reach the first and last rows") << q << Quartz << "<f4><end>" << q << Quartz << true << zoisite << 0;
    QTest::newRow("open: Home reaches the first row") << q << Quartz << "<f4><home>" << q << Quartz << true << Achroite << 0;
    QTest::newRow("open: Enter chooses the highlighted row") << q << Quartz << "<f4><down><enter>" << "[" + Realgar + "]" << Realgar << false << "" << 1;
    QTest::newRow("open: F4 chooses the highlighted row") << q << Quartz << "<f4><up><f4>" << "[" + Pyroxmangite + "]" << Pyroxmangite << false << "" << 1;
    QTest::newRow("open: Alt+Down chooses the highlighted row") << q << Quartz << "<f4><up><a-down>" << "[" + Pyroxmangite + "]" << Pyroxmangite << false << "" << 1;
    // The text reads the same before and after, yet one change signal is expected for the choice.
    QTest::newRow("open: Enter on the highlighted selected entry selects it all") << q << Quartz << "<f4><enter>" << "[" + Quartz + "]" << Quartz << false << "" << 1;
    QTest::newRow("open: Enter with no row highlighted only closes") << "3|" << "" << "<f4><enter>" << "3|" << "" << false << "" << 0;
    QTest::newRow("open: Escape keeps the text and its selection") << q << Quartz << "<f4><down><esc>" << q << Quartz << false << "" << 0;
    // The "u" replaces the selected tail and is completed again to the same text, so only the
    // selection shrinks and no change is counted.
    QTest::newRow("open: after Escape u continues the completion") << q << Quartz << "<f4><esc>u" << "qu[artz 2.66]" << Quartz << false << "" << 0;
    QTest::newRow("typing: q completes and the list shows quartz") << "|" << "" << "<f4>q" << q << Quartz << true << Quartz << 1;
    QTest::newRow("typing: q then u keeps the list on quartz") << "|" << "" << "<a-down>qu" << "qu[artz 2.66]" << Quartz << true << Quartz << 1;
    QTest::newRow("typing: F4, q, Escape keeps the completed quartz") << "|" << "" << "<f4>q<esc>" << q << Quartz << false << "" << 1;
    QTest::newRow("typing: F4, 3, Escape keeps the gravity") << "|" << "" << "<f4>3<esc>" << "3|" << "" << false << "" << 1;
    // Backspace removes only the selected tail; "q" alone is no entry, so the highlight goes too.
    QTest::newRow("typing: Backspace leaves no row highlighted") << q << Quartz << "<f4><bs>" << "q|" << "" << true << "" << 1;
    // Down had moved the highlight to realgar; the refused "x" brings it back to quartz.
    QTest::newRow("typing: a refused key shows the selected entry again") << "quartz 2.66|" << Quartz << "<f4><down>x" << "quartz 2.66|" << Quartz << true << Quartz << 0;
    // Of the twelve characters typed the first nine each change the text; the last three, " -x",
    // leave no trace.
    QTest::newRow("typing: the key rules judge as with the list closed") << "|" << "" << "<f4>3.5 - 4.2 -x" << "3.5 - 4.2|" << "" << true << "" << 9;
    // clang-format on
}

void MaterialListTest::listKeys() {
    QFETCH(QString, start);
    QFETCH(QString, startEntry);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(QString, entry);
    QFETCH(bool, shown);
    QFETCH(QString, highlight);
    QFETCH(int, changes);

    MaterialBox* box = window->Material;
    // Needs "this->" because the fetched column named start hides the method.
    this->start(start, startEntry);
    // Created after the setup so that the changes start() makes are not counted.
    QSignalSpy changed(box, &QComboBox::editTextChanged);
    type(keys);
    QCOMPARE(Marked(box->lineEdit()), expected);
    // An editable box's currentText() is whatever stands in the field, "3" for instance, so the
    // index decides whether there is an entry at all.
    QCOMPARE(box->currentIndex() < 0 ? QString() : box->currentText(), entry);
    QCOMPARE(listShown(), shown);
    if (shown) QCOMPARE(highlighted(), highlight);
    QCOMPARE(changed.size(), changes);
    // The focus belongs to the list while it is shown and to the box otherwise. The cast gives
    // both branches a common pointer type.
    QCOMPARE(BoxOf(QApplication::focusWidget()), shown ? box->view() : static_cast<QWidget*>(box));
}

// Tab leaves realgar, the highlighted row, unchosen: text and index both stay on quartz.
void MaterialListTest::tabClosesTheListAndMovesOn() {
    start(QStringLiteral("q[uartz 2.66]"), Quartz);
    type(QStringLiteral("<f4><down><tab>"));
    QVERIFY(!listShown());
    QCOMPARE(QApplication::focusWidget(), window->Calculate);
    QCOMPARE(window->Material->currentText(), Quartz);
    QCOMPARE(window->Material->currentIndex(), window->Material->findText(Quartz));
}

void MaterialListTest::typedQWithTheListDownIsCalculatedAsQuartz() {
    window->VolFactor->setText(QStringLiteral(".3"));
    window->Width->setText(QStringLiteral("8"));
    // The box starts empty, so the calculated result can only rest on what the typed "q" was
    // completed to.
    start(QStringLiteral("|"), QString());
    type(QStringLiteral("<f4>q<esc>"));
    QTest::mouseClick(window->Calculate, Qt::LeftButton);
    QCOMPARE(window->Result->text(), QStringLiteral("2.04"));
}

void MaterialListTest::aReopenedListStandsWhereItWasLeft() {
    MaterialBox* box = window->Material;
    // No entry is selected, so reopening has no row to highlight or scroll to.
    start(QStringLiteral("x|"), QString());
    type(QStringLiteral("<f4><pgdn><pgdn><pgdn><pgdn><esc>"));
    QVERIFY(!listShown());
    // Reopened with the mouse: no row highlighted, the same rows shown.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    // Polls, as the list may appear only after the click has returned.
    QTRY_VERIFY(listShown());
    QCOMPARE(highlighted(), QString());
    // The point lies in the topmost visible row. Row 21 there shows that the scrolling done by the
    // PageDowns outlived the closing; a list starting afresh would show row 0.
    QCOMPARE(box->view()->indexAt(QPoint(2, 2)).row(), 21);
    // With an entry selected the list shows it, highlighted.
    type(QStringLiteral("<esc>"));
    // With "x" selected, the "q" typed next replaces it and completes to quartz rather than being
    // added after it.
    SetMarked(box->lineEdit(), QStringLiteral("[x]"));
    type(QStringLiteral("q<f4>"));
    QCOMPARE(highlighted(), Quartz);
    // The list has left row 21 and scrolled to where quartz is in view.
    QCOMPARE(box->view()->indexAt(QPoint(2, 2)).row(), 135);
}

// The application object has to exist before any widget is made. qExec returns the number of
// failed tests, so the exit code is 0 only when all pass.
int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    MaterialListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "material_list_test.moc"
