// Quorin's three windows under Qt's Wayland plugin on a real compositor:
// weston's headless backend, started by run_wayland.sh on a socket of its own.
//
// Each window is asked to maximise and to go full screen the ways a user or
// the program can ask: showMaximized(), showFullScreen(), and what the title
// bar's maximise button does (it toggles QWindow's maximised state). While
// the compositor holds it so, the window has the configured size with its
// controls in their places; afterwards it is back at its size, within its
// limits, and every box holds what it held before.
//
// weston ends the connection when a commit breaks the configured state, and
// Qt then ends this process with exit status 1: a run that reaches its end
// has had every such commit accepted.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "material_box.h"
#include "wayland_window_states.h"

namespace {

enum class Request { Maximise, FullScreen, TitleBarButton };

constexpr int WaitMs = 5000;

void Ask(QWidget* window, Request request) {
    switch (request) {
        case Request::Maximise:
            window->showMaximized();
            break;
        case Request::FullScreen:
            window->showFullScreen();
            break;
        case Request::TitleBarButton: {
            // What Qt's client-side title bar does on a click of its button.
            QWindow* handle = window->windowHandle();
            handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
            break;
        }
    }
}

void AskBack(QWidget* window, Request request) {
    if (request == Request::TitleBarButton)
        Ask(window, request);  // the same button restores
    else
        window->showNormal();
}

bool BeyondLimits(const QWidget* window) {
    return window->width() > window->maximumWidth() || window->height() > window->maximumHeight();
}

QString Describe(const QLineEdit* box) {
    return QStringLiteral("%1 [%2+%3] caret %4")
        .arg(box->text())
        .arg(box->selectionStart())
        .arg(box->selectionLength())
        .arg(box->cursorPosition());
}

QString Place(const QWidget* control) {
    return QStringLiteral("%1 at %2,%3")
        .arg(control->objectName())
        .arg(control->x())
        .arg(control->y());
}

// Everything a box holds, and where each control sits, as one comparable list.
QStringList MainWindowBoxes(const TQuorin* window) {
    QStringList boxes{Describe(window->VolFactor), Describe(window->Width),
                      Describe(window->Material->lineEdit()), Describe(window->Result),
                      QStringLiteral("entry %1, numeric mode %2")
                          .arg(window->Material->currentIndex())
                          .arg(window->Material->numericMode())};
    for (const QWidget* control :
         window->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        boxes << Place(control);
    return boxes;
}

QStringList AboutBoxes(const TAboutBox* about) {
    const QTextCursor caret = about->HelpText->textCursor();
    return {about->HelpText->toHtml(),
            QStringLiteral("caret %1 anchor %2").arg(caret.position()).arg(caret.anchor()),
            Place(about->Panel1), Place(about->HelpText), Place(about->OKButton)};
}

QStringList MessageBoxes(const QDialog* message) {
    const auto* text = message->findChild<QLabel*>(QStringLiteral("Message"));
    const auto* ok = message->findChild<QPushButton*>(QStringLiteral("OK"));
    if (!text || !ok) return {QStringLiteral("no text or no OK")};
    return {text->text(), ok->text() + (ok->isDefault() ? QStringLiteral(", default") : QString()),
            Place(text), Place(ok)};
}

// One window, one request: held by the compositor at the configured size,
// then back at its own size. Fails the running test on the first mismatch.
void CheckRequest(QWidget* window, Request request, const std::function<QStringList()>& boxes) {
    QVERIFY(QTest::qWaitForWindowExposed(window, WaitMs));
    const QStringList before = boxes();
    const QSize size = window->size();
    const QSize limit = window->maximumSize();
    QVERIFY2(!BeyondLimits(window), "the window starts beyond its limits");

    Ask(window, request);
    // The compositor's configure has been applied once the window has its size.
    QTRY_VERIFY_WITH_TIMEOUT(BeyondLimits(window), WaitMs);
    QVERIFY(window->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // A commit at this size. weston handles a client's requests in order and
    // ends the connection, and with it this process, at a commit it refuses;
    // its answer to the request to restore, below, comes only after it has
    // taken this one.
    window->repaint();
    QCOMPARE(boxes(), before);

    AskBack(window, request);
    QTRY_COMPARE_WITH_TIMEOUT(window->size(), size, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)),
        WaitMs);
    QCOMPARE(window->maximumSize(), limit);
    QCOMPARE(window->windowHandle()->maximumSize(), limit);
    // A commit at the restored size, taken by the compositor before it
    // answers the next window's first configure (the next test's init waits
    // for it), for the same reason as above.
    window->repaint();
    QCOMPARE(window->size(), size);
    QCOMPARE(boxes(), before);
}

void AddRequestRows() {
    QTest::addColumn<Request>("request");
    // clang-format off
    QTest::newRow("showMaximized")    << Request::Maximise;
    QTest::newRow("showFullScreen")   << Request::FullScreen;
    QTest::newRow("title bar button") << Request::TitleBarButton;
    // clang-format on
}

// Runs a check inside the event loop of the modal window that `open` starts,
// then closes that window with `close`.
void WhileModal(const std::function<void()>& open, const std::function<void()>& check,
                const std::function<void()>& close) {
    QTimer::singleShot(0, [&] {
        check();
        close();
    });
    open();
}

}  // namespace

Q_DECLARE_METATYPE(Request)

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowSurvives_data() { AddRequestRows(); }
    void mainWindowSurvives();
    void aboutWindowSurvives_data() { AddRequestRows(); }
    void aboutWindowSurvives();
    void plainMessageSurvives_data() { AddRequestRows(); }
    void plainMessageSurvives();
    void quartzExampleWhileMaximised();

private:
    void typeInto(QWidget* box, const QString& text);

    std::unique_ptr<TQuorin> window;
    std::unique_ptr<TAboutBox> about;
};

void WaylandTest::initTestCase() {
    QVERIFY2(RunsOnWayland(),
             qPrintable(QStringLiteral("platform is ") + QGuiApplication::platformName()));
}

void WaylandTest::init() {
    window = std::make_unique<TQuorin>();
    about = std::make_unique<TAboutBox>(window.get());
    window->setAboutBox(about.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), WaitMs));
}

void WaylandTest::cleanup() {
    about.reset();
    window.reset();
}

// weston's headless backend has no keyboard, so no window is ever active and
// nothing has the focus; the key strokes go to the box itself, through the
// same key rules.
void WaylandTest::typeInto(QWidget* box, const QString& text) {
    QLineEdit* field = qobject_cast<QComboBox*>(box) ? window->Material->lineEdit()
                                                     : qobject_cast<QLineEdit*>(box);
    field->selectAll();
    QTest::keyClicks(box, text);
}

void WaylandTest::mainWindowSurvives() {
    QFETCH(Request, request);
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Material, QStringLiteral("qu"));
    QCOMPARE(window->Material->currentText(), QStringLiteral("quartz 2.66"));
    typeInto(window->Width, QStringLiteral("8"));
    window->Width->setSelection(0, 1);

    CheckRequest(window.get(), request, [this] { return MainWindowBoxes(window.get()); });
}

void WaylandTest::aboutWindowSurvives() {
    QFETCH(Request, request);
    WhileModal([this] { window->About1->trigger(); },
               [&] {
                   QVERIFY(QTest::qWaitForWindowExposed(about.get(), WaitMs));
                   // Typed as a paste would: Qt 6.4's text input support
                   // crashes on a key in a QTextEdit where the compositor has
                   // no keyboard.
                   QTextCursor caret = about->HelpText->textCursor();
                   caret.insertText(QStringLiteral("gem "));
                   caret.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 3);
                   about->HelpText->setTextCursor(caret);
                   CheckRequest(about.get(), request, [this] { return AboutBoxes(about.get()); });
               },
               [this] { about->accept(); });
    QVERIFY(!about->isVisible());
}

void WaylandTest::plainMessageSurvives() {
    QFETCH(Request, request);
    typeInto(window->Width, QStringLiteral("8"));  // "Material" is no gravity: the message
    QString shown;
    WhileModal([this] { QTest::mouseClick(window->Calculate, Qt::LeftButton); },
               [&] {
                   QDialog* message = nullptr;
                   QTRY_VERIFY_WITH_TIMEOUT(
                       (message = qobject_cast<QDialog*>(QApplication::activeModalWidget())),
                       WaitMs);
                   QCOMPARE(message->objectName(), QStringLiteral("PlainMessage"));
                   shown = MessageBoxes(message).constFirst();
                   CheckRequest(message, request, [message] { return MessageBoxes(message); });
               },
               [] {
                   if (auto* message = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                       message->accept();
               });
    QCOMPARE(shown, QStringLiteral("Please enter valid specific gravity value!"));
    QCOMPARE(window->Result->text(), QStringLiteral("Result"));
}

// The window still calculates while the compositor holds it maximised.
void WaylandTest::quartzExampleWhileMaximised() {
    window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(BeyondLimits(window.get()), WaitMs);
    typeInto(window->VolFactor, QStringLiteral(".300"));
    typeInto(window->Width, QStringLiteral("8"));
    typeInto(window->Material, QStringLiteral("qu"));
    QCOMPARE(window->Material->currentText(), QStringLiteral("quartz 2.66"));
    QTest::mouseClick(window->Calculate, Qt::LeftButton);
    QCOMPARE(window->Result->text(), QStringLiteral("2.04"));
    // Taken by the compositor before it answers the request to restore.
    window->repaint();
    window->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!BeyondLimits(window.get()), WaitMs);
    QCOMPARE(window->Result->text(), QStringLiteral("2.04"));
}

int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    WaylandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
