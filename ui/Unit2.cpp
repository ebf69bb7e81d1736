#include "Unit2.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMimeData>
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
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <mutex>

#include "about_contact.h"
#include "gem_pictures.h"
#include "quorin_project.h"
#include "wayland_window_states.h"
#include "window_facts.h"
#include "window_font.h"
#include "window_frame.h"
#include "window_scale.h"

namespace {

namespace fa = facts::aboutbox;

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A label that sizes itself to its text, drawn from its top-left corner.
void PlaceLabel(QLabel* label, const QRect& design) {
    const QRect place = Scale()(design);
    label->setGeometry(place.left(), place.top(), label->sizeHint().width(), place.height());
}

// A wrapping label keeps its width and grows to hold all its lines.
void PlaceWrappingLabel(QLabel* label, const QRect& design) {
    label->setWordWrap(true);
    const QRect place = Scale()(design);
    label->setGeometry(place.left(), place.top(), place.width(),
                       label->heightForWidth(place.width()));
}

// Qt 6.4's QTextEdit (QWidgetTextControl::insertFromMimeData) reads the
// first format of the pasted data without asking whether there is one, so
// pasting from an empty clipboard (Ctrl+V, Shift+Insert, or the middle button
// with nothing selected on X11) crashes. An empty clipboard has nothing to
// paste. Built with Qt 6.5 or later the plain QTextEdit is used; the about
// box test pastes from an empty clipboard on every Qt, and the version bound
// moves up if that Qt still crashes.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
class HelpTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (source && !source->formats().isEmpty()) QTextEdit::insertFromMimeData(source);
    }
};
#else
using HelpTextEdit = QTextEdit;
#endif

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
// next typed character takes. A style names a face only where the box's own
// cannot draw its size; the next style, set whole, names none again.
void SetCharacterStyle(QTextCursor& caret, const facts::TextStyle& style,
                       const QString& family = {}) {
    QTextCharFormat format;
    format.setFontPointSize(style.points);
    format.setForeground(style.colour);
    if (!family.isEmpty()) format.setFontFamilies(QStringList{family});
    caret.setBlockCharFormat(format);
    caret.setCharFormat(format);
}

void AppendLine(QTextCursor& caret, const QString& line) {
    caret.movePosition(QTextCursor::End);
    caret.insertText(line);
    caret.insertBlock();
}

// A QFrame reads as a "frame" to accessibility tools, the role of a top-level
// window; a screen reader would announce the panel as a window of its own.
QAccessibleInterface* PanelAccessible(const QString& className, QObject* object) {
    const auto* box = qobject_cast<TAboutBox*>(object->parent());
    if (className != QLatin1String("QFrame") || !box || object != box->Panel1) return nullptr;
    return new QAccessibleWidget(box->Panel1, QAccessible::Grouping);
}

// The shell's default action for a URL. Its result is ignored, as the window
// has nothing to say about it. A desktop without any program that opens URLs
// makes Qt warn on every click; the user hears it from us once instead.
void ShellOpen(const QUrl& url) {
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool handedOn = QDesktopServices::openUrl(url);
    qInstallMessageHandler(previous);
    static bool told = false;
    if (handedOn || told) return;
    told = true;
    qWarning(
        "Quorin: no program to open links was found (xdg-open, from xdg-utils, is one), "
        "so the e-mail and website links in the About window do nothing.");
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
      ProductName(new QLabel(tr(fa::ProductName.caption), Panel1)),
      Version(new QLabel(tr(fa::Version.caption).arg(QLatin1String(quorin::Version)), Panel1)),
      Copyright(new QLabel(tr(fa::Copyright.caption), Panel1)),
      Comments(new QLabel(tr(fa::Comments.caption), Panel1)),
      OKButton(new QPushButton(tr(fa::OKButton.caption), this)),
      HelpText(new HelpTextEdit(this)),
      LabelEmail(new QLabel(QString::fromLatin1(quorin::ContactEmail), Panel1)),
      LabelWebsite(new QLabel(QString::fromLatin1(quorin::WebsiteHost), Panel1)),
      Rights(new QLabel(tr(fa::Rights.caption), Panel1)) {
    setUpWindow();
    setUpPanel();
    setUpLabels();
    setUpCloseButton();
    setUpHelpText();
    FollowWaylandWindowStates(this);
    FormCreate(this);
}

void TAboutBox::setUpWindow() {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr(fa::Title));
    setFont(WindowFont());
    SetBackground(this, facts::AboutBackground);
    setFixedSize(Scale()(fa::Size));
}

// The panel with the picture; the labels on it are placed before the first
// showing (placeLabels).
void TAboutBox::setUpPanel() {
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Scale()(fa::Panel1.place));
    // A box frame drawn sunken is a 1-pixel lowered bevel around a 1-pixel
    // raised one, in the classic grey and white.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    SetBackground(Panel1, facts::FormBackground);
    QPalette bevel = Panel1->palette();
    bevel.setColor(QPalette::Light, facts::EdgeHighlight);
    bevel.setColor(QPalette::Dark, facts::EdgeShadow);
    Panel1->setPalette(bevel);
    // Qt keeps every factory it is given, so one for all About windows.
    static std::once_flag panelRole;
    std::call_once(panelRole, [] { QAccessible::installFactory(PanelAccessible); });
    Panel1->setAccessibleName(tr(fa::Panel1.name));

    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setGeometry(Scale()(fa::AboutImage.place));
    AboutImage->setScaledContents(true);
    AboutImage->setPixmap(quorin::AboutGemPixmap());
    AboutImage->setAccessibleName(tr(fa::AboutImage.name));
}

void TAboutBox::setUpLabels() {
    ProductName->setObjectName(QStringLiteral("ProductName"));
    const facts::Font& product = facts::ProductNameFont;
    ProductName->setFont(QFont(QLatin1String(product.family), product.points,
                               product.bold ? QFont::Bold : QFont::Normal, product.italic));

    Version->setObjectName(QStringLiteral("Version"));

    Copyright->setObjectName(QStringLiteral("Copyright"));

    Rights->setObjectName(QStringLiteral("Rights"));

    LabelEmail->setObjectName(QStringLiteral("LabelEmail"));
    LabelEmail->setFont(WindowFont());
    LabelEmail->installEventFilter(this);
    LabelEmail->setAccessibleDescription(tr(fa::LabelEmail.description));

    LabelWebsite->setObjectName(QStringLiteral("LabelWebsite"));
    LabelWebsite->installEventFilter(this);
    LabelWebsite->setAccessibleDescription(tr(fa::LabelWebsite.description));

    Comments->setObjectName(QStringLiteral("Comments"));

    for (QLabel* label :
         {ProductName, Version, Copyright, Rights, LabelEmail, LabelWebsite, Comments})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TAboutBox::setUpCloseButton() {
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Scale()(fa::OKButton.place));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::setUpHelpText() {
    HelpText->setObjectName(QStringLiteral("HelpText"));
    HelpText->setGeometry(Scale()(fa::HelpText.place));
    HelpText->setAccessibleName(tr(fa::HelpText.name));
    // The classic 2-pixel sunken edge of an edit box; the style's own panel
    // would be a flat line in a darker shade of the window's teal.
    HelpText->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette edge = HelpText->palette();
    edge.setColor(QPalette::Dark, facts::EdgeShadow);
    edge.setColor(QPalette::Light, facts::EdgeHighlight);
    edge.setColor(QPalette::Shadow, facts::EdgeDarkShadow);
    edge.setColor(QPalette::Midlight, facts::EdgeLight);
    HelpText->setPalette(edge);
    HelpText->setLineWrapMode(QTextEdit::WidgetWidth);
    HelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpText->setTabChangesFocus(true);
    HelpText->setPlainText(QStringLiteral("HelpText"));

    setTabOrder(OKButton, HelpText);
}

// Sizing a label to its text loads its font, Arial for the product name, and
// lays the text out: work that start-up, which only creates this window
// hidden, need not wait for. It is done before the window is first shown.
void TAboutBox::placeLabels() {
    PlaceLabel(ProductName, fa::ProductName.place);
    PlaceLabel(Version, fa::Version.place);
    PlaceWrappingLabel(Copyright, fa::Copyright.place);
    PlaceLabel(Rights, fa::Rights.place);
    PlaceLabel(LabelEmail, fa::LabelEmail.place);
    PlaceLabel(LabelWebsite, fa::LabelWebsite.place);
    PlaceWrappingLabel(Comments, fa::Comments.place);
    labelsPlaced_ = true;
}

void TAboutBox::FormCreate(QObject* /*Sender*/) {
    HelpText->clear();
    QTextCursor caret(HelpText->document());
    SetParagraphAlignment(caret, Qt::AlignHCenter);
    SetCharacterStyle(caret, fa::HelpHeadingStyle, TenPointFamily());
    AppendLine(caret, tr(fa::HelpHeading));
    SetParagraphAlignment(caret, Qt::AlignLeft);
    SetCharacterStyle(caret, fa::HelpBodyStyle);
    for (const char* line : fa::HelpLines) AppendLine(caret, *line ? tr(line) : QString());
    HelpText->setTextCursor(caret);
}

void TAboutBox::LabelEmailClick(QObject* /*Sender*/) {
    ShellOpen(QUrl(QStringLiteral("mailto:") + QLatin1String(quorin::ContactEmail)));
}

void TAboutBox::LabelWebsiteClick(QObject* /*Sender*/) {
    ShellOpen(QUrl(QStringLiteral("http://") + QLatin1String(quorin::WebsiteHost)));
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
    if (!labelsPlaced_) placeLabels();
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved)) {
        const QMargins frame = ExpectedFrame(this);
        const QPoint outerTopLeft = CentredOnScreen(screen()->geometry(), size().grownBy(frame));
        setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
        HelpText->verticalScrollBar()->setValue(0);
        // No frame on other windows: no window manager, nothing to wait for.
        centring_ = frame.isNull() ? Centring::Done : Centring::AwaitingFrame;
        if (centring_ != Centring::Done && windowHandle()) windowHandle()->installEventFilter(this);
    }
    QDialog::showEvent(event);
}

bool TAboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Hide) {
        centring_ = Centring::Done;
        // A window closed from the keyboard (Enter on Close, Alt+F4) with the
        // pointer on a link tells the link nothing when the pointer moves on;
        // no link of a hidden window is under the pointer.
        LabelEmailMouseLeave(LabelEmail);
        LabelWebsiteMouseLeave(LabelWebsite);
    }
    return handled;
}

// A window manager may frame a fixed-size dialog differently from the main
// window (openbox gives it no resize handle), and the frame is known only
// once the window is mapped: then the first showing is centred again on the
// real outer size. Qt reads the frame afresh only after the window manager
// has configured the window, which openbox does not always do after framing
// it, so a frame read before the window was framed (none, or nonsense while
// the frame is being built) can outlive the framing. Once the window is
// mapped, and so framed, a one-pixel move makes the window manager configure
// it, and the native window's move brings the frame. Only the native
// window's own events are followed: a busy machine may deliver them in any
// order, and the widget hears nothing of a configure that leaves its place
// as it was.
void TAboutBox::followFrame(bool moved) {
    if (centring_ == Centring::Done || !isVisible() || !windowHandle()) return;
    const QMargins frame = FrameMargins(this);
    if (IsWindowFrame(frame)) {
        centring_ = Centring::Done;
        const QPoint outerTopLeft = CentredOnScreen(screen()->geometry(), size().grownBy(frame));
        const QRect place(outerTopLeft + QPoint(frame.left(), frame.top()), size());
        if (geometry() != place) setGeometry(place);
    } else if (!windowHandle()->isExposed()) {
        return;  // not framed yet; its mapping brings an expose
    } else if (centring_ == Centring::AwaitingFrame) {
        centring_ = Centring::FrameRequested;
        setGeometry(geometry().translated(1, 0));
    } else if (moved) {
        // Configured and still no frame: the window stays where it was put.
        centring_ = Centring::Done;
        setGeometry(geometry().translated(-1, 0));
    }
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
    if (watched == windowHandle()) {
        // After the native window has handled its event: the widget takes
        // its own place from it first.
        const QEvent::Type type = event->type();
        if (centring_ != Centring::Done &&
            (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize))
            QMetaObject::invokeMethod(
                this, [this, type] { followFrame(type == QEvent::Move); }, Qt::QueuedConnection);
        return false;
    }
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
