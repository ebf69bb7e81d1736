// Watches for modal dialogs while a test runs: records what each one showed,
// closes it the way a user would, and turns a dialog that will not close into
// a test failure instead of a hang.
//
//   DialogWatcher watcher;                        // starts polling at once
//   QTest::mouseClick(window.Calculate, Qt::LeftButton);
//   const QList<SeenDialog> seen = watcher.takeSeen();
//   QCOMPARE(seen.size(), 1);
//   QCOMPARE(seen[0].text, "Please enter valid specific gravity value!");
//
// The watcher's timer runs inside the dialog's own event loop, so the call
// that opened the dialog returns once the watcher has closed it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <utility>

struct SeenDialog {
    QString className;  // "QMessageBox", "QDialog", ...
    QString objectName;
    QString title;
    QString text;  // QMessageBox::text(), or the texts of the dialog's labels, one per line
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool showsPicture = false;  // a label or message box shows a pixmap (a message icon)
    QStringList buttons;        // visible push buttons, in creation order
    // A visible push button shows an icon beside its text.
    bool buttonShowsIcon = false;
    QString defaultButton;  // text of the default button, empty when there is none
    Qt::WindowModality modality = Qt::NonModal;
    QRect frameGeometry;
    QSize minimumSize;
    QSize maximumSize;
    QRect screen;  // the available geometry of the dialog's screen
    QList<QRect> labelGeometries;
    int result = -1;  // QDialog::result() once the watcher has closed it
};

class DialogWatcher : public QObject {
public:
    enum class Close { ClickButton, PressEnter, PressEscape, CloseWindow };

    explicit DialogWatcher(Close how = Close::ClickButton, int giveUpAfterMs = 3000)
        : how_(how), giveUpAfterMs_(giveUpAfterMs) {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(20);
    }

    void setCloseAction(Close how) { how_ = how; }

    // The dialogs seen since the last call, oldest first.
    QList<SeenDialog> takeSeen() { return std::exchange(seen_, {}); }

    // A dialog stayed open although the watcher tried to close it; it was
    // hidden by force.
    bool sawStuckDialog() const { return stuck_; }

    // For a test's cleanup: fails the test if a dialog would not close, or
    // if one appeared that the test did not take.
    void expectNothingLeft() {
        QVERIFY2(!stuck_, "a dialog would not close");
        const QList<SeenDialog> stray = takeSeen();
        if (!stray.isEmpty())
            QFAIL(qPrintable(QStringLiteral("unexpected dialog: ") + describe(stray[0])));
    }

    static QString describe(const SeenDialog& d) {
        return QStringLiteral("%1 \"%2\": \"%3\" [%4]")
            .arg(d.className, d.title, d.text, d.buttons.join(QLatin1Char('|')));
    }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (dialog == current_) {
            // Still open although it was told to close.
            if (sinceClose_.elapsed() > giveUpAfterMs_) {
                stuck_ = true;
                dialog->hide();  // ends the dialog's event loop
                current_ = nullptr;
            }
            return;
        }
        SeenDialog seen = record(dialog);
        close(dialog);
        seen.result = dialog->result();
        seen_ << seen;
        // A dialog that closed may be shown again later and is then a new sighting.
        current_ = dialog->isVisible() ? dialog : nullptr;
        sinceClose_.start();
    }

    static SeenDialog record(QDialog* dialog) {
        SeenDialog d;
        d.className = QString::fromLatin1(dialog->metaObject()->className());
        d.objectName = dialog->objectName();
        d.title = dialog->windowTitle();
        d.modality = dialog->windowModality();
        d.frameGeometry = dialog->frameGeometry();
        d.minimumSize = dialog->minimumSize();
        d.maximumSize = dialog->maximumSize();
        d.screen = dialog->screen()->availableGeometry();
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            d.text = box->text();
            d.icon = box->icon();
            d.showsPicture = !box->iconPixmap().isNull();
        } else {
            QStringList texts;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->isVisible()) continue;
                if (!label->pixmap().isNull()) d.showsPicture = true;
                if (!label->text().isEmpty()) {
                    texts << label->text();
                    d.labelGeometries << label->geometry();
                }
            }
            d.text = texts.join(QLatin1Char('\n'));
        }
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            d.buttons << button->text();
            if (!button->icon().isNull()) d.buttonShowsIcon = true;
            if (button->isDefault()) d.defaultButton = button->text();
        }
        return d;
    }

    void close(QDialog* dialog) {
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        switch (how_) {
            case Close::ClickButton: {
                const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
                if (buttons.size() == 1)
                    buttons.front()->click();
                else
                    dialog->reject();
                break;
            }
            case Close::PressEnter:
                QTest::keyClick(focus, Qt::Key_Return);
                break;
            case Close::PressEscape:
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case Close::CloseWindow:
                dialog->close();
                break;
        }
    }

    Close how_;
    int giveUpAfterMs_;
    QTimer timer_;
    QList<SeenDialog> seen_;
    QPointer<QDialog> current_;
    QElapsedTimer sinceClose_;
    bool stuck_ = false;
};
