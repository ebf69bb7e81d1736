// What the main window stands on: the two kinds of message, the guard and
// the application's backstop for errors, the typed character of a key
// stroke, and the window font.
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

#include "application.h"
#include "dialog_watcher.h"
#include "guard.h"
#include "messages.h"
#include "number_text.h"
#include "quorin_style.h"
#include "typed_character.h"
#include "window_font.h"

// Runs ShowPlainMessage(), RunGuarded(), TypedCharacter() and LoadWindowFonts() for real and
// compares what comes out. Where dialogs appear, a DialogWatcher closes them and keeps a record,
// so the blocking call returns and the test reads that record with takeSeen(). init() makes a
// watcher for every row and cleanup() checks that nothing is left in it, so a test has to take
// each dialog it provokes. One QuorinApplication serves all the tests, so a change to it, such as
// another style, lasts until it is set back.
Q_DECLARE_METATYPE(DialogWatcher::Close)

namespace {

// Throws from inside Qt's event dispatch, where no connection guard stands.
class ThrowingFilter : public QObject {
public:
    // Event filters run before the target's own event(), so the exception starts in the middle of
    // delivery. Only QEvent::User throws; other events pass through as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::User) throw quorin::ConversionError("1.5.2");
        return QObject::eventFilter(watched, event);
    }
};

// A desktop whose theme puts icons on dialog buttons (a green tick on OK).
class ButtonIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Answers one hint itself and leaves the rest to the base style, so a message shows no icon
    // under it only if the message itself prevents one.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A dialog that ignores every way of closing it.
class StubbornDialog : public QDialog {
public:
    // accept(), reject() and the window's close button all end in done(). With it empty the dialog
    // stays open and exec() keeps running until something hides the dialog directly.
    void done(int) override {}
};

}  // namespace

class SupportTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and for a function with a
    // _data slot around each of its rows.
    void init();
    void cleanup();

    void plainMessageCloses_data();
    void plainMessageCloses();
    void plainMessageLooks();
    void plainMessageWrapsAtHalfTheScreen();

    void reportErrorThroughGuard_data();
    void reportErrorThroughGuard();
    void applicationReportsWhatEscapesAnyHandler();
    void bothMessagesShowOneOkWithoutIcon();

    void typedCharacter_data();
    void typedCharacter();

    void windowFont();
    void windowFontWithoutTheFile();

    void watcherEndsADialogThatWillNotClose();

private:
    // Owned here so that a test can swap in a watcher with other settings, as
    // watcherEndsADialogThatWillNotClose() does.
    std::unique_ptr<DialogWatcher> watcher;
};

// A new watcher for each row keeps a close action set by one row from reaching the next.
void SupportTest::init() {
    watcher = std::make_unique<DialogWatcher>();
}

void SupportTest::cleanup() {
    // Asked before the reset, because the record goes away with the watcher.
    watcher->expectNothingLeft();
    watcher.reset();
}

void SupportTest::plainMessageCloses_data() {
    QTest::addColumn<DialogWatcher::Close>("how");
    // The dialog's own result code: OK and Enter give Accepted (1), Esc and closing the window
    // give Rejected (0), although OK is the only button.
    QTest::addColumn<int>("result");
    // clang-format off
    QTest::newRow("OK clicked") << DialogWatcher::Close::ClickButton << int(QDialog::Accepted);
    QTest::newRow("Enter, OK is the default") << DialogWatcher::Close::PressEnter << int(QDialog::Accepted);
    QTest::newRow("Esc, OK is also cancel") << DialogWatcher::Close::PressEscape << int(QDialog::Rejected);
    QTest::newRow("window closed") << DialogWatcher::Close::CloseWindow << int(QDialog::Rejected);
    // clang-format on
}

void SupportTest::plainMessageCloses() {
    QFETCH(DialogWatcher::Close, how);
    QFETCH(int, result);
    // Set before the message is shown, since ShowPlainMessage() returns only once the dialog is
    // closed.
    watcher->setCloseAction(how);
    ShowPlainMessage(QStringLiteral("Please enter valid specific gravity value!"));
    const QList<SeenDialog> seen = watcher->takeSeen();
    // QCOMPARE leaves the function when it fails, so seen[0] below is not read from an empty list.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].result, result);
}

void SupportTest::plainMessageLooks() {
    // Over a framed window, as it is shown over the main window.
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    // The owner has to be the active window first, so that the message really opens over it.
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    const QString text = QStringLiteral("Please enter valid specific gravity value!");
    ShowPlainMessage(text);
    const QList<SeenDialog> seen = watcher->takeSeen();
    QCOMPARE(seen.size(), 1);
    const SeenDialog& message = seen[0];
    QCOMPARE(message.title, QStringLiteral("Quorin"));
    QCOMPARE(message.text, text);  // no full stop added
    QVERIFY(!message.showsPicture);
    QCOMPARE(message.buttons, QStringList{"OK"});
    QCOMPARE(message.defaultButton, QStringLiteral("OK"));
    QCOMPARE(message.modality, Qt::ApplicationModal);
    QCOMPARE(message.minimumSize, message.maximumSize);  // fixed size
    // Centred on the screen, not on the owner. QRect::center() rounds to whole pixels, hence the
    // slack of one: on a screen 800 wide the centre is 399, and a frame 301 wide has its centre at
    // 399 when placed at 249 and at 400 when placed at 250.
    QVERIFY(qAbs(message.frameGeometry.center().x() - message.screen.center().x()) <= 1);
    QVERIFY(qAbs(message.frameGeometry.center().y() - message.screen.center().y()) <= 1);
    // A short text stays on one line.
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    QCOMPARE(message.labelGeometries.size(), 1);
    QCOMPARE(message.labelGeometries[0].height(), metrics.height());
}

void SupportTest::plainMessageWrapsAtHalfTheScreen() {
    const QString word = QStringLiteral("gravity ");
    // 60 times 8 characters less the trailing space, 479 in all, far too long for one line.
    const QString text = word.repeated(60).trimmed();
    ShowPlainMessage(text);
    const QList<SeenDialog> seen = watcher->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, text);
    // value(0) gives an empty rectangle if no label was recorded, and the checks below then fail
    // instead of reading past the list.
    const QRect label = seen[0].labelGeometries.value(0);
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    // With a screen 800 wide and a word 40 wide, this check and the next accept widths from 361 to
    // 400.
    QVERIFY(label.width() <= seen[0].screen.width() / 2);
    // Filled to near the limit: less than one more word would have fitted.
    QVERIFY(label.width() > seen[0].screen.width() / 2 - metrics.horizontalAdvance(word));
    QVERIFY(label.height() >= 2 * metrics.height());
}

void SupportTest::reportErrorThroughGuard_data() {
    QTest::addColumn<QString>("errorKind");
    QTest::addColumn<QString>("report");
    // clang-format off
    QTest::newRow("conversion error gains a full stop") << "conversion" << "'12a' is not a valid floating point value.";
    QTest::newRow("overflow gains a full stop") << "overflow" << "Floating point overflow.";
    QTest::newRow("message ending in ! stays") << "exclaims" << "Not again!";
    // clang-format on
}

// The lambda throws the error named by errorKind. RunGuarded() catches it, shows the report and
// returns false, so nothing is thrown into the test itself.
void SupportTest::reportErrorThroughGuard() {
    QFETCH(QString, errorKind);
    QFETCH(QString, report);
    bool after = false;
    const bool completed = RunGuarded([&] {
        if (errorKind == "conversion") throw quorin::ConversionError("12a");
        if (errorKind == "overflow") throw quorin::FloatOverflowError();
        if (errorKind == "exclaims") throw std::runtime_error("Not again!");
        after = true;
    });
    QVERIFY(!completed);
    QVERIFY(!after);  // the handler does not resume
    const QList<SeenDialog> seen = watcher->takeSeen();
    QCOMPARE(seen.size(), 1);
    // The class tells the two kinds of message apart: an error report is a QMessageBox with the
    // critical icon, a plain message shows no picture.
    QCOMPARE(seen[0].className, QStringLiteral("QMessageBox"));
    QCOMPARE(seen[0].title, QStringLiteral("Quorin"));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].text, report);
    QCOMPARE(seen[0].buttons, QStringList{"OK"});
    QCOMPARE(seen[0].modality, Qt::ApplicationModal);
}

// No RunGuarded() is on the stack here, so the exception leaves the filter and only the
// application can turn it into a report.
void SupportTest::applicationReportsWhatEscapesAnyHandler() {
    QObject target;
    ThrowingFilter filter;
    target.installEventFilter(&filter);

    // A sent event stays the caller's and may live on the stack. The posted one below is on the
    // heap because the event queue deletes it after delivery.
    QEvent sent(QEvent::User);
    QCoreApplication::sendEvent(&target, &sent);
    // And once more from the event loop, which goes on after the report.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();

    const QList<SeenDialog> seen = watcher->takeSeen();
    QCOMPARE(seen.size(), 2);
    for (const SeenDialog& report : seen) {
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.title, QStringLiteral("Quorin"));
        QCOMPARE(report.text, QStringLiteral("'1.5.2' is not a valid floating point value."));
    }
}

void SupportTest::bothMessagesShowOneOkWithoutIcon() {
    // The style is passed by name, so the proxy builds a base of its own instead of holding the
    // current style object, which setStyle() replaces.
    QApplication::setStyle(new ButtonIconStyle(QApplication::style()->name()));
    ShowPlainMessage(QStringLiteral("Please enter valid specific gravity value!"));
    RunGuarded([] { throw quorin::ConversionError("12a"); });
    // Set before the checks: a failed QCOMPARE returns at once and would leave ButtonIconStyle in
    // place for the tests that follow.
    QApplication::setStyle(new QuorinStyle);

    const QList<SeenDialog> seen = watcher->takeSeen();
    QCOMPARE(seen.size(), 2);
    for (const SeenDialog& message : seen) {
        QCOMPARE(message.buttons, QStringList{"OK"});
        // The class name in the failure text says which of the two messages showed the icon.
        QVERIFY2(!message.buttonShowsIcon, qPrintable(message.className));
    }
}

void SupportTest::typedCharacter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typed");  // -1: the key types nothing

    const Qt::KeyboardModifiers none;
    // clang-format off
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << int('5');
    QTest::newRow("point") << int(Qt::Key_Period) << none << "." << int('.');
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << int(' ');
    QTest::newRow("lower case letter") << int(Qt::Key_Q) << none << "q" << int('q');
    QTest::newRow("capital with Shift") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Q" << int('Q');
    QTest::newRow("keypad digit") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "7" << int('7');
    // Ctrl with a letter types the control character numbered by the letter's place in the
    // alphabet, so C gives 3, V 22 and Z 26. It must come out the same whether the event's text is
    // the plain letter or already the control character.
    QTest::newRow("Ctrl+C as a test sends it, text c") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << "c" << 3;
    QTest::newRow("Ctrl+C as X11 sends it") << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x03" << 3;
    QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "V" << 22;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier) << "x" << 24;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier) << "z" << 26;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\x08" << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    // Tab and Delete carry a text too, codes 9 and 127, so the text alone does not decide; the key
    // counts as well.
    QTest::newRow("Tab moves the focus") << int(Qt::Key_Tab) << none << "\t" << -1;
    QTest::newRow("Delete edits") << int(Qt::Key_Delete) << none << "\x7f" << -1;
    QTest::newRow("arrow") << int(Qt::Key_Left) << none << "" << -1;
    QTest::newRow("Alt+H is the menu's") << int(Qt::Key_H) << Qt::KeyboardModifiers(Qt::AltModifier) << "h" << -1;
    // Digits have no control character, so the "1" in the text is not passed on.
    QTest::newRow("Ctrl with a digit") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << -1;
    // A character outside ASCII still counts as typed, but arrives as '?', not as nothing.
    QTest::newRow("beyond ASCII") << int(Qt::Key_Eacute) << none << "\u00e9" << int('?');
    // clang-format on
}

void SupportTest::typedCharacter() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, typed);
    const std::optional<char> character = TypedCharacter(key, modifiers, text);
    // A row with -1 expects an empty optional. The value is compared only when there is one, as an
    // int, so a failure prints character codes.
    QCOMPARE(character.has_value(), typed >= 0);
    if (character) QCOMPARE(int(*character), typed);
}

void SupportTest::windowFont() {
    // The sizes below are those of this one font file, so without it there is nothing to measure.
    if (!QFile::exists(QString::fromLatin1(MsSansSerifFile))) QSKIP("fonts-wine is not installed");
    const WindowFonts fonts = LoadWindowFonts(QString::fromLatin1(MsSansSerifFile));
    const QFont& font = fonts.font;
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pointSize(), 8);
    // QFont::family() only repeats the name asked for; QFontInfo names the font really found.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    // The 8 pt strike that the window's layout is drawn for, also at 10 pt
    // in this family: the ten-point family, loaded by now, takes nothing away.
    for (const int points : {8, 10}) {
        const QFontMetrics metrics(QFont(font.family(), points));
        QCOMPARE(metrics.height(), 13);
        QCOMPARE(metrics.capHeight(), 9);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Calculate")), 44);
    }

    // 10 pt drawn with the 16-pixel strike, by that face and no stand-in.
    QVERIFY(!fonts.tenPointFamily.isEmpty());
    // The names must differ: the loop above shows that the first family keeps its 13-pixel strike
    // even at 10 points, so the larger one is reachable only under another name.
    QVERIFY(fonts.tenPointFamily != font.family());
    const QFont tenPoints(fonts.tenPointFamily, 10);
    QCOMPARE(QFontInfo(tenPoints).family(), fonts.tenPointFamily);
    const QFontMetrics metrics(tenPoints);
    QCOMPARE(metrics.height(), 16);
    // Height is ascent plus descent, so 3 of the 16 pixels lie below the baseline.
    QCOMPARE(metrics.ascent(), 13);
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Calculate")) > 44);
    // An i narrower than a W shows a proportional face, not a fixed-width one.
    QVERIFY(metrics.horizontalAdvance(QLatin1Char('i')) < metrics.horizontalAdvance('W'));
}

void SupportTest::windowFontWithoutTheFile() {
    // The user is told once, in plain words, why the windows look different.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("MS Sans Serif .*fonts-wine.* not found")));
    // The warning is announced before this call because ignoreMessage() swallows one matching
    // message and fails the test if none comes.
    const WindowFonts fonts = LoadWindowFonts(QStringLiteral("/nonexistent/ms_sans_serif.ttf"));
    QCOMPARE(fonts.font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QCOMPARE(fonts.font.pointSize(), 8);
    // An empty name means that no ten-point face was loaded.
    QVERIFY(fonts.tenPointFamily.isEmpty());
}

void SupportTest::watcherEndsADialogThatWillNotClose() {
    // Escape leads to reject() and on to done(), which StubbornDialog ignores, so the watcher's
    // normal way of closing has no effect.
    watcher = std::make_unique<DialogWatcher>(DialogWatcher::Close::PressEscape, 200);
    StubbornDialog dialog;
    dialog.setObjectName(QStringLiteral("Stubborn"));
    dialog.exec();  // returns only because the watcher gives up and hides it
    QVERIFY(watcher->sawStuckDialog());
    const QList<SeenDialog> seen = watcher->takeSeen();
    // The dialog is recorded even though it had to be hidden.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].objectName, QStringLiteral("Stubborn"));
    watcher = std::make_unique<DialogWatcher>();  // a clean one for cleanup()
}

int main(int argc, char* argv[]) {
    // Built by hand, not by QTEST_MAIN, which would create a plain QApplication without the error
    // reports tested above. It has to exist before any widget or font is used.
    QuorinApplication application(argc, argv);
    SupportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainwindow_support_test.moc"
