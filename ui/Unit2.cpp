#include "Unit2.h"

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>
#include <initializer_list>

#include "about_contact.h"
#include "gem_pictures.h"

TAboutBox* AboutBox = nullptr;

namespace {

QFont WindowFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A label that sizes itself to its text, drawn from its top-left corner.
void PlaceLabel(QLabel* label, int left, int top, int height) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(left, top, label->sizeHint().width(), height);
}

// A wrapping label keeps its width and grows to hold all its lines.
void PlaceWrappingLabel(QLabel* label, int left, int top, int width) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(left, top, width, label->heightForWidth(width));
}

void SetUnderline(QLabel* label, bool underline) {
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
}

// The help text is written the way a rich-edit box is typed into: formats are
// set at the caret, and each line goes in at the start of the last, empty
// paragraph, so that the line break carries the paragraph's alignment into the
// new last paragraph.
void SetParagraphAlignment(QTextCursor& caret, Qt::Alignment alignment) {
    QTextBlockFormat format = caret.blockFormat();
    format.setAlignment(alignment);
    caret.setBlockFormat(format);
}

// The caret always sits in an empty paragraph here, so the paragraph's own
// character format is set too: that is what an empty line shows and what the
// next typed character takes.
void SetCharacterStyle(QTextCursor& caret, qreal points, const QColor& colour) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setForeground(colour);
    caret.mergeBlockCharFormat(format);
    caret.mergeCharFormat(format);
}

void AppendLine(QTextCursor& caret, const QString& line) {
    caret.movePosition(QTextCursor::End);
    caret.insertText(line);
    caret.insertBlock();
}

// The frame that the window manager draws around a window's client area.
QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// This window's frame once the platform knows it, else that of a window
// already on screen (an X11 frame is known only after mapping), else none.
QMargins ExpectedFrame(const QWidget* window) {
    QMargins frame = FrameMargins(window);
    if (!frame.isNull()) return frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (!other->isVisible()) continue;
        frame = FrameMargins(other);
        if (!frame.isNull()) return frame;
    }
    return {};
}

}  // namespace

QPoint CentredOnScreen(const QRect& screen, const QSize& outer) {
    return screen.topLeft() + QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                                     std::max(0, (screen.height() - outer.height()) / 2));
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Panel1(new QFrame(this)),
      AboutImage(new QLabel(Panel1)),
      ProductName(new QLabel(tr("Quorin "), Panel1)),
      Version(new QLabel(tr("Version 1.2"), Panel1)),
      Copyright(new QLabel(tr("© 2026 The Quorin developers"), Panel1)),
      Comments(new QLabel(
          tr("This software is based in part on the work of the Independent JPEG Group."), Panel1)),
      OKButton(new QPushButton(tr("Close"), this)),
      HelpText(new QTextEdit(this)),
      LabelEmail(new QLabel(QString::fromLatin1(quorin::ContactEmail), Panel1)),
      LabelWebsite(new QLabel(QString::fromLatin1(quorin::WebsiteHost), Panel1)),
      Rights(new QLabel(tr("Free software under the MIT License."), Panel1)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About Quorin"));
    setFont(WindowFont());
    SetBackground(this, QColor(0, 128, 128));
    setFixedSize(258, 388);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 241, 193);
    // A box frame drawn sunken is a 1-pixel lowered bevel around a 1-pixel
    // raised one, in the classic grey and white.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    SetBackground(Panel1, QColor(192, 220, 192));
    QPalette bevel = Panel1->palette();
    bevel.setColor(QPalette::Light, QColor(255, 255, 255));
    bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
    Panel1->setPalette(bevel);

    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setGeometry(8, 8, 65, 65);
    AboutImage->setScaledContents(true);
    AboutImage->setPixmap(quorin::AboutGemPixmap());

    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont productFont(QStringLiteral("Arial"), 10, QFont::Bold, true);
    ProductName->setFont(productFont);
    PlaceLabel(ProductName, 80, 16, 16);

    Version->setObjectName(QStringLiteral("Version"));
    PlaceLabel(Version, 88, 48, 13);

    Copyright->setObjectName(QStringLiteral("Copyright"));
    PlaceWrappingLabel(Copyright, 8, 80, 163);

    Rights->setObjectName(QStringLiteral("Rights"));
    PlaceLabel(Rights, 8, 96, 13);

    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    LabelEmail->setFont(WindowFont());
    PlaceLabel(LabelEmail, 8, 120, 13);
    LabelEmail->installEventFilter(this);

    LabelWebsite->setObjectName(QStringLiteral("LabelWebsite"));
    PlaceLabel(LabelWebsite, 8, 136, 13);
    LabelWebsite->installEventFilter(this);

    Comments->setObjectName(QStringLiteral("Comments"));
    PlaceWrappingLabel(Comments, 8, 160, 223);

    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(106, 364, 50, 21);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setGeometry(8, 208, 241, 153);
    HelpText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    HelpText->setLineWrapMode(QTextEdit::WidgetWidth);
    HelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpText->setTabChangesFocus(true);
    HelpText->setPlainText(QStringLiteral("HelpText"));

    setTabOrder(OKButton, HelpText);

    FormCreate(this);
}

void TAboutBox::FormCreate(QObject* /*Sender*/) {
    HelpText->clear();
    QTextCursor caret(HelpText->document());
    SetParagraphAlignment(caret, Qt::AlignHCenter);
    SetCharacterStyle(caret, 10, QColor(255, 0, 0));
    AppendLine(caret, tr("Using the Quorin:"));
    SetParagraphAlignment(caret, Qt::AlignLeft);
    SetCharacterStyle(caret, 8, QColor(0, 0, 255));
    for (const QString& line :
         {QString(), tr("1. Enter the design Volume Factor (Volume/Width³) from GemCad."),
          QString(), tr("2. Enter the Width in millimeters."), QString(),
          tr("3. Sellect the type of Material you are cutting."), QString(),
          tr("4. Click the Calculate button. Quorin will calculate up to 9,999.99 carats.")})
        AppendLine(caret, line);
    HelpText->setTextCursor(caret);
}

// The desktop's answer is not ours to report: with no mail program or browser
// the click simply does nothing visible.
void TAboutBox::LabelEmailClick(QObject* /*Sender*/) {
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("mailto:") + QLatin1String(quorin::ContactEmail)));
}

void TAboutBox::LabelWebsiteClick(QObject* /*Sender*/) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://") + QLatin1String(quorin::WebsiteHost)));
}

void TAboutBox::LabelEmailMouseLeave(QObject* /*Sender*/) {
    SetUnderline(LabelEmail, false);
}

void TAboutBox::LabelEmailMouseEnter(QObject* /*Sender*/) {
    SetUnderline(LabelEmail, true);
}

void TAboutBox::LabelWebsiteMouseEnter(QObject* /*Sender*/) {
    SetUnderline(LabelWebsite, true);
}

void TAboutBox::LabelWebsiteMouseLeave(QObject* /*Sender*/) {
    SetUnderline(LabelWebsite, false);
}

// Only the first showing is centred; after that the window opens where it was
// last, also where the user dragged it. Placing it here marks the position as
// chosen, which keeps QDialog from centring it over its parent each time.
// The client area is placed rather than the frame: before the window is
// mapped, X11 puts a "frame" position on the client area itself.
//
// The help text is a line or two higher than its box. On its first showing
// QTextEdit scrolls to the caret, which FormCreate left at the end; the
// reader should start at the heading instead. The children have had their
// show events by now, so the scrolling has happened and can be undone.
void TAboutBox::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        const QMargins frame = ExpectedFrame(this);
        const QPoint outerTopLeft = CentredOnScreen(screen()->geometry(), size().grownBy(frame));
        setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
        HelpText->verticalScrollBar()->setValue(0);
    }
    QDialog::showEvent(event);
}

// The window has no cancel button, so Escape closes nothing; Close and the
// title bar's close button do.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != LabelEmail && watched != LabelWebsite)
        return QDialog::eventFilter(watched, event);
    const bool email = watched == LabelEmail;
    switch (event->type()) {
        case QEvent::Enter:
            email ? LabelEmailMouseEnter(watched) : LabelWebsiteMouseEnter(watched);
            break;
        case QEvent::Leave:
            email ? LabelEmailMouseLeave(watched) : LabelWebsiteMouseLeave(watched);
            break;
        case QEvent::MouseButtonPress:
            // Taking the press keeps the release coming back to this label.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonRelease: {
            // A click is a release over the label that was pressed.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const auto* label = static_cast<QLabel*>(watched);
            if (label->rect().contains(mouse->position().toPoint()))
                email ? LabelEmailClick(watched) : LabelWebsiteClick(watched);
            return true;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}
