// The main window driven as a user drives it: keys typed into the boxes,
// entries chosen from the drop-down list with the mouse, buttons clicked.
// Every message that appears is recorded and closed by the dialog watcher.
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "Unit1.h"
#include "application.h"
#include "dialog_watcher.h"
#include "material_box.h"
#include "material_table.h"
#include "number_text.h"
#include "window_boxes.h"
#include "window_font.h"

namespace {

QString Qt8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int TableRow(const QString& line) {
    const auto& table = quorin::MaterialTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (Qt8(table[i]) == line) return int(i);
    return -1;
}

QString DisplayText(int row) {
    return QString::fromStdString(quorin::MaterialDisplayText(quorin::MaterialTable()[row]));
}

QString NameOfFocus() {
    QWidget* box = BoxOf(QApplication::focusWidget());
    return box ? box->objectName() : QStringLiteral("(none)");
}

}  // namespace

class TQuorinTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();

    void startState();
    void controls_data();
    void controls();
    void frameSizeAndPlace();
    void menu();
    void tabOrderAndEntry();
    void mouseClickPlacesCaret();
    void keyboardMenuKeepsTheSelection_data();
    void keyboardMenuKeepsTheSelection();

    void workedExamples_data();
    void workedExamples();
    void invalidGravity_data();
    void invalidGravity();
    void conversionErrors_data();
    void conversionErrors();

    void clearFormAtStart();
    void clearFormAfterCalculation();
    void enterStartsNothing();
    void numericBoxMenuShowsNoRefusedKeys();
    void drops_data();
    void drops();
    void clearFormLeavesNothingToUndo();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void upAndDownChooseEntries();
    void pasteKeepsAMillionCharacters_data();
    void pasteKeepsAMillionCharacters();
    void editingClearsSelectedEntry_data();
    void editingClearsSelectedEntry();

    void separatorFromRegionalSettingsAtStart();
    void separatorFollowsLocaleChange_data();
    void separatorFollowsLocaleChange();

    void aboutShowsTheSameDialogEachTime();

private:
    // Enters the box as by Tab (whole text selected) and types text.
    void typeInto(QWidget* box, const QString& text);
    void chooseEntry(const QString& tableLine);
    void calculate();
    QList<SeenDialog> takeDialogs() { return watcher->takeSeen(); }
};

void TQuorinTest::initTestCase() {
    // main() runs the application with German regional settings: ',' as the
    // decimal separator, '.' between thousands.
    QCOMPARE(quorin::DecimalSeparator(), ',');
    QCOMPARE(quorin::ThousandsSeparator(), std::string("."));
}

void TQuorinTest::typeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(BoxOf(QApplication::focusWidget()), box);
    TextFieldOf(box)->selectAll();  // in case the box had the focus already
    QTest::keyClicks(box, text);
    QCOMPARE(TextFieldOf(box)->text(), text);
}

// Drops the list down and clicks the entry for a table line.
void TQuorinTest::chooseEntry(const QString& tableLine) {
    const int row = TableRow(tableLine);
    QVERIFY2(row >= 0, qPrintable(tableLine));
    MaterialBox* box = window->Material;
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = box->model()->index(row, box->modelColumn());
    list->scrollTo(entry);
    // Qt ignores a release that follows the drop-down too quickly (a click
    // on the box itself); a user's second click comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint where = list->visualRect(entry).center();
    QTest::mouseMove(list->viewport(), where);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentIndex(), row);
    QCOMPARE(box->currentText(), DisplayText(row));
}

void TQuorinTest::calculate() {
    QTest::mouseClick(window->Calculate, Qt::LeftButton);
}

void TQuorinTest::startState() {
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorin"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quorin"));
    QCOMPARE(quorin::DecimalSeparator(), '.');

    QCOMPARE(QApplication::focusWidget(), window->VolFactor);
    QCOMPARE(window->VolFactor->text(), QStringLiteral(".000"));
    QCOMPARE(window->VolFactor->selectedText(), QStringLiteral(".000"));
    QCOMPARE(window->Width->text(), QString());
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
    QVERIFY(!window->Result->isReadOnly());

    MaterialBox* material = window->Material;
    QCOMPARE(material->currentText(), QStringLiteral("Material"));
    QCOMPARE(material->currentIndex(), -1);
    QCOMPARE(material->numericMode(), 0);
    QCOMPARE(material->count(), int(quorin::MaterialCount));
    for (int i = 0; i < material->count(); ++i) QCOMPARE(material->itemText(i), DisplayText(i));
    QVERIFY(material->isEditable());
    QCOMPARE(material->completer(), nullptr);
    QCOMPARE(material->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(material->maxVisibleItems(), 8);

    QPlainTextEdit* info = window->MaterialInfo;
    QVERIFY(info->isHidden());
    QCOMPARE(info->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(info->document()->blockCount(), int(quorin::MaterialCount));
    for (int i = 0; i < info->document()->blockCount(); ++i)
        QCOMPARE(info->document()->findBlockByNumber(i).text(), Qt8(quorin::MaterialTable()[i]));

    // Typing right away replaces the selected ".000".
    QTest::keyClick(window->VolFactor, Qt::Key_5);
    QCOMPARE(window->VolFactor->text(), QStringLiteral("5"));
}

void TQuorinTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessibleName");

    // Labels are as wide as their captions in MS Sans Serif 8 pt.
    // clang-format off
    QTest::newRow("LabelVolume") << "LabelVolume" << "QLabel" << QRect(16, 16, 68, 13) << "Volume Factor" << "";
    QTest::newRow("LabelFormula") << "LabelFormula" << "QLabel" << QRect(16, 32, 71, 13) << "Volume/Width³" << "";
    QTest::newRow("LabelWidth") << "LabelWidth" << "QLabel" << QRect(96, 32, 60, 13) << "Width in MM" << "";
    QTest::newRow("LabelMaterial") << "LabelMaterial" << "QLabel" << QRect(176, 32, 195, 13) << "Select Material Type and Specific Gravity" << "";
    QTest::newRow("VolFactor") << "VolFactor" << "QLineEdit" << QRect(16, 48, 70, 21) << ".000" << "Volume Factor";
    QTest::newRow("Width") << "Width" << "QLineEdit" << QRect(96, 48, 70, 21) << "" << "Width in MM";
    QTest::newRow("Material") << "Material" << "QComboBox" << QRect(176, 48, 201, 21) << "Material" << "Material";
    QTest::newRow("Calculate") << "Calculate" << "QPushButton" << QRect(16, 88, 70, 21) << "Calculate" << "Calculate";
    QTest::newRow("ClearForm") << "ClearForm" << "QPushButton" << QRect(96, 88, 70, 21) << "Clear Form" << "Clear Form";
    QTest::newRow("Result") << "Result" << "QLineEdit" << QRect(176, 88, 145, 21) << "Result" << "Result";
    QTest::newRow("FormImage") << "FormImage" << "QLabel" << QRect(340, 77, 36, 36) << "" << "Red-orange trillion-cut gem";
    QTest::newRow("MaterialInfo") << "MaterialInfo" << "QPlainTextEdit" << QRect(144, 8, 177, 17) << "" << "";
    // clang-format on
}

void TQuorinTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, accessibleName);

    auto* control = window->centralWidget()->findChild<QWidget*>(name);
    QVERIFY(control);
    // The kind of control; the material box is a combo box of its own kind.
    QVERIFY2(control->inherits(qPrintable(className)), control->metaObject()->className());
    QCOMPARE(control->accessibleName(), accessibleName);
    QCOMPARE(control->font(), WindowFont());

    const bool sizedByCaption = className == QLatin1String("QLabel") && name != "FormImage";
    if (sizedByCaption && WindowFont().family() != QLatin1String("MS Sans Serif")) {
        // Another font gives other caption widths; the place stays.
        QCOMPARE(control->pos(), place.topLeft());
    } else {
        QCOMPARE(control->geometry(), place);
    }

    if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    if (auto* box = qobject_cast<QComboBox*>(control)) QCOMPARE(box->currentText(), text);
}

void TQuorinTest::frameSizeAndPlace() {
    // The offscreen platform draws a frame of its own, so the outer size is
    // measured as a window manager's frame would be.
    const QSize frame = window->frameGeometry().size() - window->size();
    QVERIFY2(!frame.isNull(), "the test needs a platform that draws a frame");
    QCOMPARE(window->frameGeometry(), QRect(198, 107, 401, 170));
    QCOMPARE(window->minimumSize() + frame, QSize(401, 170));
    QCOMPARE(window->maximumSize() + frame, QSize(411, 220));

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);

    // Dragging the frame stays within the limits; a larger window only shows
    // more background, the controls keep their places.
    window->resize(2000, 2000);
    QTRY_COMPARE(window->frameGeometry().size(), QSize(411, 220));
    QCOMPARE(window->Result->geometry(), QRect(176, 88, 145, 21));
    const QImage client = window->centralWidget()->grab().toImage();
    const QColor background(192, 220, 192);
    QCOMPARE(client.pixelColor(4, 4), background);
    QCOMPARE(client.pixelColor(client.width() - 3, client.height() - 3), background);
    window->resize(10, 10);
    QTRY_COMPARE(window->frameGeometry().size(), QSize(401, 170));

    // A window manager that maximises anyway gets the window's size back.
    window->setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(window->frameGeometry(), QRect(198, 107, 401, 170));
    QCOMPARE(window->minimumSize() + frame, QSize(401, 170));
}

void TQuorinTest::menu() {
    QCOMPARE(window->menuBar(), window->MainMenu1);
    QCOMPARE(window->MainMenu1->actions().size(), 1);
    QCOMPARE(window->MainMenu1->actions().front()->menu(), window->Help1);
    QCOMPARE(window->Help1->title(), QStringLiteral("&Help"));
    QCOMPARE(window->Help1->actions(), QList<QAction*>{window->About1});
    QCOMPARE(window->About1->text(), QStringLiteral("&About"));
    QVERIFY(!window->MainMenu1->isNativeMenuBar());
}

void TQuorinTest::tabOrderAndEntry() {
    typeInto(window->Width, QStringLiteral("8"));
    window->VolFactor->setFocus(Qt::TabFocusReason);

    const QStringList order = {"Width",     "Material", "Calculate",
                               "ClearForm", "Result",   "VolFactor"};
    for (const QString& expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(NameOfFocus(), expected);
        // Entered by the keyboard, a box has its whole text selected.
        if (QLineEdit* field = TextFieldOf(BoxOf(QApplication::focusWidget()))) {
            QVERIFY(!field->text().isEmpty());
            QCOMPARE(field->selectedText(), field->text());
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(NameOfFocus(), QStringLiteral("Result"));
    QCOMPARE(window->MaterialInfo->focusPolicy(), Qt::NoFocus);
}

void TQuorinTest::mouseClickPlacesCaret() {
    QLineEdit* result = window->Result;
    QTest::mouseClick(result, Qt::LeftButton, {}, QPoint(3, result->height() / 2));
    QCOMPARE(QApplication::focusWidget(), result);
    QVERIFY(!result->hasSelectedText());
    QCOMPARE(result->cursorPosition(), 0);

    QLineEdit* volFactor = window->VolFactor;
    QTest::mouseClick(volFactor, Qt::LeftButton, {},
                      QPoint(volFactor->width() - 4, volFactor->height() / 2));
    QCOMPARE(QApplication::focusWidget(), volFactor);
    QVERIFY(!volFactor->hasSelectedText());
    QCOMPARE(volFactor->cursorPosition(), 4);
}

void TQuorinTest::keyboardMenuKeepsTheSelection_data() {
    QTest::addColumn<QString>("box");
    // clang-format off
    QTest::newRow("VolFactor") << "VolFactor";
    QTest::newRow("Width") << "Width";
    QTest::newRow("Material") << "Material";
    QTest::newRow("Result") << "Result";
    // clang-format on
}

// Alt+H takes the focus to the menu bar, Escape closes the menu and Escape
// leaves the menu bar: the box entered by Tab still has its whole text
// selected, so typing replaces it.
void TQuorinTest::keyboardMenuKeepsTheSelection() {
    QFETCH(QString, box);
    typeInto(window->Width, QStringLiteral("8"));
    auto* target = window->findChild<QWidget*>(box);
    QVERIFY(target);
    window->ClearForm->setFocus(Qt::TabFocusReason);
    target->setFocus(Qt::TabFocusReason);
    QLineEdit* field = TextFieldOf(target);
    QVERIFY(!field->text().isEmpty());
    QCOMPARE(field->selectedText(), field->text());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(window->Help1->isVisible());
    QVERIFY(BoxOf(QApplication::focusWidget()) != target);
    QTest::keyClick(window->Help1, Qt::Key_Escape);
    QTRY_VERIFY(!window->Help1->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(BoxOf(QApplication::focusWidget()), target);
    QCOMPARE(field->selectedText(), field->text());

    if (target == window->VolFactor || target == window->Width) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("7"));
    }
}

void TQuorinTest::workedExamples_data() {
    QTest::addColumn<QString>("volFactor");  // typed; empty leaves ".000"
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("tableLine");      // chosen from the list, or
    QTest::addColumn<QString>("typedMaterial");  // typed into the material box
    QTest::addColumn<QString>("result");

    // clang-format off
    QTest::newRow("quartz") << ".300" << "8" << "quartz,2.66" << "" << "2.04";
    QTest::newRow("ruby range") << ".285" << "6.5" << "ruby (corundum),4.00,4.10" << "" << "1.57 - 1.60";
    QTest::newRow("range with equal ends") << ".300" << "8" << "diopside,3.20,3.20" << "" << "2.46 - 2.46";
    QTest::newRow("typed gravity range") << ".25" << "7" << "" << "2.5 - 2.7" << "1.07 - 1.16";
    QTest::newRow("high weight above the limit") << ".6" << "100" << "glass,2.50,5.00" << "" << "Larger than 9,999.9 carats!";
    QTest::newRow("volume factor .000 shows no high part") << "" << "8" << "achroite (tourmaline),3.03,3.10" << "" << "0.00";
    // clang-format on
}

void TQuorinTest::workedExamples() {
    QFETCH(QString, volFactor);
    QFETCH(QString, width);
    QFETCH(QString, tableLine);
    QFETCH(QString, typedMaterial);
    QFETCH(QString, result);

    if (!volFactor.isEmpty()) typeInto(window->VolFactor, volFactor);
    typeInto(window->Width, width);
    if (!tableLine.isEmpty())
        chooseEntry(tableLine);
    else
        typeInto(window->Material, typedMaterial);
    const QString material = window->Material->currentText();

    calculate();
    QCOMPARE(takeDialogs().size(), 0);
    QCOMPARE(window->Result->text(), result);
    // The calculation reads the boxes and leaves them as they were.
    QCOMPARE(window->VolFactor->text(), volFactor.isEmpty() ? QStringLiteral(".000") : volFactor);
    QCOMPARE(window->Width->text(), width);
    QCOMPARE(window->Material->currentText(), material);
}

void TQuorinTest::invalidGravity_data() {
    QTest::addColumn<QString>("typedMaterial");  // empty leaves "Material"
    // clang-format off
    QTest::newRow("the starting text Material") << "";
    QTest::newRow("range without a high part") << "2.5-";
    // clang-format on
}

void TQuorinTest::invalidGravity() {
    QFETCH(QString, typedMaterial);
    typeInto(window->Width, QStringLiteral("8"));
    if (!typedMaterial.isEmpty()) typeInto(window->Material, typedMaterial);

    calculate();
    const QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 1);
    const SeenDialog& message = seen.front();
    QCOMPARE(message.className, QStringLiteral("QDialog"));
    QCOMPARE(message.title, QStringLiteral("Quorin"));
    QCOMPARE(message.text, QStringLiteral("Please enter valid specific gravity value!"));
    QVERIFY(!message.showsPicture);
    QCOMPARE(message.buttons, QStringList{"OK"});
    QCOMPARE(message.defaultButton, QStringLiteral("OK"));
    QCOMPARE(message.modality, Qt::ApplicationModal);
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
    QTRY_COMPARE(QApplication::focusWidget(), window->Calculate);
}

void TQuorinTest::conversionErrors_data() {
    QTest::addColumn<QString>("pastedWidth");  // arrives as a paste would, unfiltered
    QTest::addColumn<QString>("typedWidth");
    QTest::addColumn<QString>("pastedVolFactor");
    QTest::addColumn<QString>("report");

    // A pasted NUL byte neither ends the report nor vanishes from it.
    const QString nul(QChar(0));
    const QString nulSymbol(QChar(0x2400));
    const QString report = QStringLiteral("' is not a valid floating point value.");
    // clang-format off
    QTest::newRow("letters in the width") << "12a" << "" << "" << "'12a' is not a valid floating point value.";
    QTest::newRow("width whose cube overflows") << "" << QStringLiteral("1") + QString(103, QLatin1Char('0')) << "" << "Floating point overflow.";
    QTest::newRow("two points in the volume factor") << "" << "8" << "1.5.2" << "'1.5.2' is not a valid floating point value.";
    QTest::newRow("width reported before volume factor") << "12a" << "" << "1.5.2" << "'12a' is not a valid floating point value.";
    QTest::newRow("NUL byte in the volume factor")     << "" << "8" << "12" + nul + "3.5" << "'12" + nulSymbol + "3.5" + report;
    QTest::newRow("NUL byte before the width's digit") << nul + "8" << "" << "" << "'" + nulSymbol + "8" + report;
    // clang-format on
}

void TQuorinTest::conversionErrors() {
    QFETCH(QString, pastedWidth);
    QFETCH(QString, typedWidth);
    QFETCH(QString, pastedVolFactor);
    QFETCH(QString, report);

    typeInto(window->Material, QStringLiteral("2.66"));
    if (!typedWidth.isEmpty()) typeInto(window->Width, typedWidth);
    if (!pastedWidth.isEmpty()) window->Width->insert(pastedWidth);
    if (!pastedVolFactor.isEmpty()) {
        window->VolFactor->selectAll();
        window->VolFactor->insert(pastedVolFactor);
    }

    calculate();
    QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].className, QStringLiteral("QMessageBox"));
    QCOMPARE(seen[0].title, QStringLiteral("Quorin"));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].text, report);
    QCOMPARE(seen[0].buttons, QStringList{"OK"});
    QCOMPARE(seen[0].modality, Qt::ApplicationModal);
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
    // The window that was active gets the focus back, where it was.
    QTRY_COMPARE(QApplication::focusWidget(), window->Calculate);

    // The event loop went on: the window calculates again.
    typeInto(window->Width, QStringLiteral("8"));
    typeInto(window->VolFactor, QStringLiteral(".300"));
    calculate();
    QCOMPARE(takeDialogs().size(), 0);
    QCOMPARE(window->Result->text(), QStringLiteral("2.04"));
}

void TQuorinTest::clearFormAtStart() {
    QTest::mouseClick(window->ClearForm, Qt::LeftButton);
    QCOMPARE(window->VolFactor->text(), QStringLiteral(".000"));
    QCOMPARE(window->Width->text(), QString());
    QCOMPARE(window->Material->currentText(), QStringLiteral("Material"));
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));

    // The width is empty, so Calculate does nothing at all.
    calculate();
    QCOMPARE(takeDialogs().size(), 0);
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
}

void TQuorinTest::clearFormAfterCalculation() {
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    chooseEntry(QStringLiteral("quartz,2.66"));
    calculate();
    QCOMPARE(window->Result->text(), QStringLiteral("2.04"));

    window->Material->setNumericMode(1);  // as while a gravity is being typed
    QSignalSpy materialTexts(window->Material, &QComboBox::editTextChanged);
    QTest::mouseClick(window->ClearForm, Qt::LeftButton);

    QCOMPARE(window->VolFactor->text(), QStringLiteral(".000"));
    QCOMPARE(window->Width->text(), QString());
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
    QCOMPARE(window->Material->currentText(), QStringLiteral("Material"));
    QCOMPARE(window->Material->currentIndex(), -1);
    QCOMPARE(window->Material->numericMode(), 1);
    // The change handler resets NumericMode on an empty text; Clear Form must
    // not pass through one.
    for (const QList<QVariant>& change : materialTexts)
        QVERIFY(!change.front().toString().isEmpty());
    QCOMPARE(window->Material->count(), int(quorin::MaterialCount));
    for (int i = 0; i < window->Material->count(); ++i)
        QCOMPARE(window->Material->itemText(i), DisplayText(i));

    // The box shows "Material", so quartz must not come back into play.
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    calculate();
    const QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Please enter valid specific gravity value!"));
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
}

void TQuorinTest::enterStartsNothing() {
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    // An entry's text arriving as a paste: no entry is selected by it.
    QLineEdit* materialText = window->Material->lineEdit();
    materialText->selectAll();
    materialText->insert(QStringLiteral("quartz 2.66"));

    for (QWidget* box :
         {static_cast<QWidget*>(window->VolFactor), static_cast<QWidget*>(window->Width),
          static_cast<QWidget*>(window->Material), static_cast<QWidget*>(window->Result)}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    }
    QCOMPARE(takeDialogs().size(), 0);
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
    QCOMPARE(window->Material->count(), int(quorin::MaterialCount));
    QCOMPARE(window->Material->currentText(), QStringLiteral("quartz 2.66"));
    QCOMPARE(window->Material->currentIndex(), -1);

    // Neither Enter nor leaving the box made the matching entry selected, so
    // the text is read as a gravity, and it is none.
    calculate();
    const QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Please enter valid specific gravity value!"));
}

void TQuorinTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // clang-format off
    QTest::newRow("Enter on Calculate")        << "Calculate" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter on Calculate") << "Calculate" << int(Qt::Key_Enter)  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Enter on Clear Form")       << "ClearForm" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter on Clear Form") << "ClearForm" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    // clang-format on
}

// Enter presses the focused button, as Space does; neither button becomes
// the window's default button, so Enter in a box still starts nothing.
void TQuorinTest::enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto* pressed = window->findChild<QPushButton*>(button);
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    typeInto(window->Material, QStringLiteral("2.66"));
    QSignalSpy clicks(pressed, &QPushButton::clicked);

    QTest::keyClick(window->Width, Qt::Key(key), modifiers);
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, Qt::Key(key), modifiers);

    QCOMPARE(clicks.size(), 1);
    const bool calculated = button == QLatin1String("Calculate");
    QCOMPARE(window->Result->text(),
             calculated ? QStringLiteral("2.04") : QStringLiteral("Result"));
    QCOMPARE(window->Width->text(), calculated ? QStringLiteral("8") : QString());
    QVERIFY(!window->Calculate->isDefault());
    QVERIFY(!window->ClearForm->isDefault());
    QCOMPARE(takeDialogs().size(), 0);
}

// After Clear Form every box is as at start: Undo has nothing to bring back.
void TQuorinTest::clearFormLeavesNothingToUndo() {
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("40"));
    typeInto(window->Material, QStringLiteral("2.66"));
    calculate();
    typeInto(window->Result, QStringLiteral("noted"));
    QTest::mouseClick(window->ClearForm, Qt::LeftButton);

    for (QWidget* box :
         {static_cast<QWidget*>(window->VolFactor), static_cast<QWidget*>(window->Width),
          static_cast<QWidget*>(window->Material), static_cast<QWidget*>(window->Result)}) {
        const QLineEdit* field = TextFieldOf(box);
        QVERIFY2(!field->isUndoAvailable(), qPrintable(box->objectName()));
        QVERIFY2(!field->isRedoAvailable(), qPrintable(box->objectName()));
        QVERIFY2(!field->isModified(), qPrintable(box->objectName()));
    }
}

void TQuorinTest::drops_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("after");  // the box's text after the drop
    // clang-format off
    QTest::newRow("volume factor refuses") << "VolFactor" << ".000";
    QTest::newRow("width refuses")         << "Width"     << "";
    QTest::newRow("material takes it as a paste, at the drop point") << "Material" << "-1e3x abcquartz 2.66";
    // clang-format on
}

// Text dragged from another program: the numeric boxes take only what the key
// rules judge; the material box takes a drop as it takes a paste, unjudged,
// and the entry it showed is no longer the selected one.
void TQuorinTest::drops() {
    QFETCH(QString, box);
    QFETCH(QString, after);
    chooseEntry(QStringLiteral("quartz,2.66"));
    QWidget* target = window->findChild<QWidget*>(box);
    QLineEdit* field = TextFieldOf(target);
    QSignalSpy materialChanges(window->Material, &QComboBox::editTextChanged);

    QMimeData text;
    text.setText(QStringLiteral("-1e3x abc"));
    const QPointF start(2, field->height() / 2);  // before the first character
    QDragEnterEvent enter(start.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QDragMoveEvent move(start.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) QCoreApplication::sendEvent(field, &move);
    QDropEvent drop(start, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted() && move.isAccepted()) QCoreApplication::sendEvent(field, &drop);

    QCOMPARE(field->text(), after);
    const bool taken = field->text() != (box == QLatin1String("VolFactor") ? ".000" : "");
    QCOMPARE(enter.isAccepted(), taken);
    if (box == QLatin1String("Material")) {
        QCOMPARE(window->Material->currentIndex(), -1);
        QCOMPARE(materialChanges.size(), 1);
    }
}

// The numeric boxes refuse the control characters of Ctrl+Z, Ctrl+V, Ctrl+A
// and the like, so their menu names no such key beside its commands.
void TQuorinTest::numericBoxMenuShowsNoRefusedKeys() {
    for (QLineEdit* box : {window->VolFactor, window->Width}) {
        box->setFocus(Qt::MouseFocusReason);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  box->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(box, &request);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QStringList commands;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            commands << action->text();
            QVERIFY2(!action->text().contains(QLatin1Char('\t')), qPrintable(action->text()));
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
        }
        QCOMPARE(commands, QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete",
                                        "Select All"}));
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
}

void TQuorinTest::upAndDownChooseEntries() {
    MaterialBox* box = window->Material;
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->currentText(), DisplayText(0));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(box->currentText(), DisplayText(1));

    // actinolite 3.00 - 3.44 with width 10, volume factor .2: 10 x 3.00 and 10 x 3.44.
    typeInto(window->Width, QStringLiteral("10"));
    typeInto(window->VolFactor, QStringLiteral(".2"));
    calculate();
    QCOMPARE(window->Result->text(), QStringLiteral("3.00 - 3.44"));
}

void TQuorinTest::pasteKeepsAMillionCharacters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("keyAfter");  // typed at the end once the text is in
    QTest::addColumn<int>("sizeAfter");
    QTest::addColumn<QString>("endAfter");
    // The pasted text ends "...7890".
    // clang-format off
    QTest::newRow("volume factor takes a digit after it") << "VolFactor" << int(Qt::Key_5)         << 1'000'001 << "8905";
    QTest::newRow("width takes a digit after it")         << "Width"     << int(Qt::Key_5)         << 1'000'001 << "8905";
    QTest::newRow("material takes a backspace after it")  << "Material"  << int(Qt::Key_Backspace) <<   999'999 << "6789";
    QTest::newRow("result takes a letter after it")       << "Result"    << int(Qt::Key_X)         << 1'000'001 << "890x";
    // clang-format on
}

// A million characters pasted with Shift+Insert over a box's whole text stay
// whole, and the box still takes a key after them.
void TQuorinTest::pasteKeepsAMillionCharacters() {
    QFETCH(QString, box);
    QFETCH(int, keyAfter);
    QFETCH(int, sizeAfter);
    QFETCH(QString, endAfter);
    QString million;
    million.reserve(1'000'000);
    while (million.size() < 1'000'000) million += QStringLiteral("1234567890");
    QApplication::clipboard()->setText(million);

    QWidget* target = window->findChild<QWidget*>(box);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(BoxOf(QApplication::focusWidget()), target);
    QLineEdit* field = TextFieldOf(target);
    field->selectAll();
    QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    // Compared by size first: a failed comparison of the whole text would
    // print a million characters.
    QCOMPARE(field->text().size(), million.size());
    QVERIFY(field->text() == million);

    QTest::keyClick(target, Qt::Key(keyAfter));
    QCOMPARE(field->text().size(), sizeAfter);
    QCOMPARE(field->text().right(endAfter.size()), endAfter);
}

void TQuorinTest::editingClearsSelectedEntry_data() {
    QTest::addColumn<int>("cursor");  // where the caret goes before the key
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // the box's text afterwards
    QTest::addColumn<int>("cursorAfter");

    // clang-format off
    QTest::newRow("backspace at the end") << 11 << 0 << int(Qt::Key_Backspace) << "quartz 2.6" << 10;
    QTest::newRow("delete inside") << 0 << 0 << int(Qt::Key_Delete) << "uartz 2.66" << 0;
    QTest::newRow("delete a selection") << 6 << 5 << int(Qt::Key_Delete) << "quartz" << 6;
    QTest::newRow("a digit after the gravity") << 11 << 0 << int(Qt::Key_5) << "quartz 2.665" << 12;
    // clang-format on
}

void TQuorinTest::editingClearsSelectedEntry() {
    QFETCH(int, cursor);
    QFETCH(int, selectionLength);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, cursorAfter);

    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    chooseEntry(QStringLiteral("quartz,2.66"));
    MaterialBox* box = window->Material;
    box->setFocus(Qt::MouseFocusReason);
    box->setNumericMode(1);
    QLineEdit* field = box->lineEdit();
    field->setSelection(cursor, selectionLength);
    if (selectionLength == 0) field->setCursorPosition(cursor);

    QSignalSpy texts(box, &QComboBox::editTextChanged);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->currentText(), text);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(field->cursorPosition(), cursorAfter);
    QVERIFY(!field->hasSelectedText());
    QCOMPARE(box->numericMode(), 1);
    // The box's text never passed through empty on the way.
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.front().front().toString(), text);

    // Quartz is no longer selected, so the edited text is read as typed.
    calculate();
    const QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QStringLiteral("Please enter valid specific gravity value!"));
}

void TQuorinTest::separatorFromRegionalSettingsAtStart() {
    // German regional settings group thousands with '.'.
    typeInto(window->Width, QStringLiteral("10"));
    typeInto(window->VolFactor, QStringLiteral("246.9"));
    typeInto(window->Material, QStringLiteral("1"));
    calculate();
    QCOMPARE(window->Result->text(), QStringLiteral("1.234.50"));
}

void TQuorinTest::separatorFollowsLocaleChange_data() {
    QTest::addColumn<QString>("regionalSetting");
    QTest::addColumn<QString>("result");
    // clang-format off
    QTest::newRow("point") << "." << "1.234.50";
    QTest::newRow("empty") << "" << "1234.50";
    QTest::newRow("comma") << "," << "1,234.50";
    QTest::newRow("narrow no-break space") << "\u202f" << "1\u202f234.50";
    QTest::newRow("longer than one character") << "ab" << "1,234.50";
    // clang-format on
}

void TQuorinTest::separatorFollowsLocaleChange() {
    QFETCH(QString, regionalSetting);
    QFETCH(QString, result);

    auto* application = static_cast<QuorinApplication*>(QCoreApplication::instance());
    application->setThousandsSeparatorSource([regionalSetting] { return regionalSetting; });
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(application, &changed);

    // 10^3 / 200 x 246.9 x 1 = 1234.5
    typeInto(window->Width, QStringLiteral("10"));
    typeInto(window->VolFactor, QStringLiteral("246.9"));
    typeInto(window->Material, QStringLiteral("1"));
    calculate();
    QCOMPARE(window->Result->text(), result);
    QCOMPARE(quorin::DecimalSeparator(), '.');

    application->setThousandsSeparatorSource({});
    QCoreApplication::sendEvent(application, &changed);
    QCOMPARE(quorin::ThousandsSeparator(), std::string("."));
}

void TQuorinTest::aboutShowsTheSameDialogEachTime() {
    window->About1->trigger();  // no About window yet: nothing happens
    QCOMPARE(takeDialogs().size(), 0);

    QDialog about;
    about.setObjectName(QStringLiteral("AboutBox"));
    window->setAboutBox(&about);
    window->About1->trigger();
    window->About1->trigger();
    const QList<SeenDialog> seen = takeDialogs();
    QCOMPARE(seen.size(), 2);
    for (const SeenDialog& shown : seen) {
        QCOMPARE(shown.objectName, QStringLiteral("AboutBox"));
        QCOMPARE(shown.modality, Qt::ApplicationModal);
    }
    QVERIFY(window->isVisible());
}

int main(int argc, char* argv[]) {
    // Regional settings whose separators differ from the program's: ',' for
    // decimals and '.' between thousands.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QuorinApplication application(argc, argv);
    TQuorinTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainwindow_test.moc"
