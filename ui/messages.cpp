#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "error_report.h"
#include "wayland_window_states.h"
#include "weight_calculation.h"
#include "window_facts.h"
#include "window_frame.h"

namespace {

QScreen* ScreenOf(const QWidget* owner) {
    if (owner) return owner->screen();
    return QGuiApplication::primaryScreen();
}

// The window that was active before a message gets the focus back once the
// message is closed, also where no window manager hands it back.
void GiveBackActivation(const QPointer<QWidget>& owner) {
    if (owner && owner->isVisible()) owner->activateWindow();
}

}  // namespace

void ShowPlainMessage(const QString& text) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    // A dialog frame: fixed size, a close button, no minimise or maximise box.
    QDialog dialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(QStringLiteral("PlainMessage"));
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFont(QApplication::font("QMessageBox"));

    auto* message = new QLabel(text, &dialog);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // QLabel's own word wrap picks a pleasing shape rather than the widest one;
    // measuring the text at the width limit keeps one-line messages on one line.
    const QRect screen = ScreenOf(owner)->availableGeometry();
    const QRect textRect =
        QFontMetrics(message->font())
            .boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap, text);
    message->setFixedSize(textRect.size());

    auto* ok = new QPushButton(QObject::tr(facts::MessageOk), &dialog);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Held larger than that (a Wayland compositor's maximised state), the
    // dialog shows its text and button where they were, with space beside.
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(message);
    layout->addSpacing(layout->spacing());
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    dialog.adjustSize();
    // A dialog's frame is known only once it is shown; the window manager
    // draws the same frame around the window it belongs to.
    const QMargins frame = owner && owner->isVisible() ? FrameMargins(owner) : QMargins();
    const QSize outer = dialog.size().grownBy(frame);
    dialog.move(screen.x() + (screen.width() - outer.width()) / 2,
                screen.y() + (screen.height() - outer.height()) / 2);
    ok->setFocus();
    FollowWaylandWindowStates(&dialog);
    dialog.exec();
    GiveBackActivation(owner);
}

void ReportError(const std::exception& error) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    {
        QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                        QString::fromStdString(quorin::ErrorReport(error)), QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);
        // Some desktops' themes put an icon on a message box's standard
        // buttons; the report's OK looks like the plain message's, which has none.
        box.button(QMessageBox::Ok)->setIcon(QIcon());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    GiveBackActivation(owner);
}

void ShowInvalidGravity() {
    ShowPlainMessage(QString::fromUtf8(quorin::InvalidGravityMessage.data(),
                                       qsizetype(quorin::InvalidGravityMessage.size())));
}
