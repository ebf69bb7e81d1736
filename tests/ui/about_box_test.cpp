// The About window driven as a user would: shown modally the way Help, About
// shows it, with real key and mouse events, and the URLs that the links hand
// to the desktop caught by our own URL handlers.
//
// Every modal showing runs under a watchdog: a dialog still open after a few
// seconds is closed and fails the test instead of hanging it.

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

#include "Unit2.h"
#include "about_contact.h"
#include "quorin_project.h"
#include "window_font.h"

namespace {

// Registered by initTestCase before any window is built. The checks on pixel heights and text
// widths count on this font's fixed strikes, so with another face in its place they would fail
// although the window is right.
const QString TextFont = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");

// Outcome of one modal showing. The -1 in `result` differs from QDialog's Rejected (0) and
// Accepted (1), but the watchdog closes with -1 as well, so `timedOut` is what tells a hang apart.
struct ModalRun {
    int result = -1;
    bool timedOut = false;
};

// Shows `dialog` with exec(), as Help, About does, and runs `whileOpen` inside
// its event loop. `whileOpen` is expected to close it.
ModalRun ExecWith(QDialog& dialog, const std::function<void()>& whileOpen) {
    ModalRun run;
    // Queued before exec() because exec() does not return until the dialog closes. The zero
    // timeout fires once the dialog's event loop is running, when the window has already been
    // shown.
    QTimer::singleShot(0, &dialog, whileOpen);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Runs in whichever event loop is active, so it also fires while `whileOpen` waits in a nested
    // one. Capturing `run` by reference is sound because `watchdog` is declared after it and is
    // destroyed first.
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [&] {
        if (dialog.isVisible()) {
            run.timedOut = true;
            dialog.done(-1);
        }
    });
    watchdog.start(5000);
    // Yields 1 after accept(), 0 after reject() or a plain close, and -1 when the watchdog stepped
    // in.
    run.result = dialog.exec();
    return run;
}

}  // namespace

// Stands in for the desktop's mail program and browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // In the order the links were clicked. It outlives a single test, so init() empties it.
    QList<QUrl> urls;

public slots:
    // QDesktopServices finds this slot by the name "open" at run time and calls it with the URL.
    // Renaming it or changing its parameter would still compile, but the links would no longer
    // arrive here.
    void open(const QUrl& url) { urls << url; }
};

// Qt Test calls the private slots by itself: initTestCase and cleanupTestCase once around the
// whole run, init and cleanup around each test function and, where a matching `_data` function
// supplies rows, around each row. Tests therefore start from a new, hidden window and an empty URL
// list, and may edit, move or close the window freely. A new test needs only a slot here; a new
// table needs the test's name plus `_data`.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void window_is_a_fixed_teal_dialog();
    void controls_sit_where_the_layout_puts_them_data();
    void controls_sit_where_the_layout_puts_them();
    void panel_has_a_lowered_and_a_raised_bevel();
    void controls_carry_their_texts_fonts_and_picture();
    void help_text_paragraphs_data();
    void help_text_paragraphs();
    void heading_is_drawn_with_the_larger_strike();
    void help_text_is_built_once();
    void help_text_opens_at_its_heading();
    void pointing_at_a_link_underlines_only_that_link_data();
    void pointing_at_a_link_underlines_only_that_link();
    void no_underline_survives_closing_data();
    void no_underline_survives_closing();
    void each_click_hands_exactly_one_url_data();
    void each_click_hands_exactly_one_url();
    void release_away_from_the_link_is_no_click();
    void first_showing_is_centred_later_ones_keep_the_place();
    void centred_position_data();
    void centred_position();
    void enter_closes_on_close_and_breaks_the_line_in_help_text();
    void escape_leaves_it_open_title_bar_close_rejects();
    void paste_into_help_text_from_an_empty_clipboard_does_nothing();

private:
    // Rebuilt by init() for each test and data row, so typed text, window position and link fonts
    // do not carry over from one to the next.
    std::unique_ptr<TAboutBox> box;
    // A member rather than a local, because the handlers set in initTestCase keep pointing at it
    // until cleanupTestCase removes them.
    UrlCatcher catcher;
};

// addApplicationFont() returns -1 on failure. A failed check here makes Qt Test skip the test
// functions, so a missing font shows up as one clear message with the path instead of many wrong
// sizes.
void AboutBoxTest::initTestCase() {
    QVERIFY2(QFontDatabase::addApplicationFont(TextFont) >= 0, qPrintable(TextFont));
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
}

// The handlers are removed while `catcher` still exists; QDesktopServices would otherwise hold a
// pointer to a destroyed object.
void AboutBoxTest::cleanupTestCase() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void AboutBoxTest::init() {
    box = std::make_unique<TAboutBox>();
    catcher.urls.clear();
}

// Several tests show the window and never close it. Destroying it here keeps it from holding focus
// or the pointer when the next test opens its own.
void AboutBoxTest::cleanup() {
    box.reset();
}

void AboutBoxTest::window_is_a_fixed_teal_dialog() {
    QCOMPARE(box->objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box->windowTitle(), QStringLiteral("About Quorin"));
    QVERIFY(!box->isVisible());
    QCOMPARE(box->size(), QSize(258, 388));
    // Equal minimum and maximum sizes are what make the window fixed; the size alone would not
    // stop the user from resizing it.
    QCOMPARE(box->minimumSize(), QSize(258, 388));
    QCOMPARE(box->maximumSize(), QSize(258, 388));
    const Qt::WindowFlags flags = box->windowFlags();
    // The window type is a value of several bits that shares the flags word with the button hints,
    // so it has to be masked out before it can be compared.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(box->palette().color(QPalette::Window), QColor(0, 128, 128));

    // QFontInfo tells which font is really used, whereas QFont repeats what was asked for. A
    // silent fallback to another family is caught here.
    const QFontInfo font(box->font());
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(box->font().pointSize(), 8);
    QVERIFY(!font.bold() && !font.italic());
    // Point size says nothing about pixels. This height depends on the strike that was picked, and
    // so on the screen's resolution too.
    QCOMPARE(QFontMetrics(box->font()).height(), 13);
}

void AboutBoxTest::controls_sit_where_the_layout_puts_them_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inside");
    // Positions are relative to the parent named in `inside`. ProductName at (80, 16) in Panel1,
    // itself at (8, 8), appears at (88, 24) in the window.
    QTest::addColumn<QRect>("place");  // width -1: as wide as its text

    // clang-format off
    QTest::newRow("Panel1") << "Panel1" << "AboutBox" << QRect(8, 8, 241, 193);
    QTest::newRow("AboutImage") << "AboutImage" << "Panel1" << QRect(8, 8, 65, 65);
    QTest::newRow("ProductName") << "ProductName" << "Panel1" << QRect(80, 16, -1, 16);
    QTest::newRow("Version") << "Version" << "Panel1" << QRect(88, 48, -1, 13);
    QTest::newRow("Copyright, one line") << "Copyright" << "Panel1" << QRect(8, 80, 163, 13);
    QTest::newRow("Rights") << "Rights" << "Panel1" << QRect(8, 96, -1, 13);
    QTest::newRow("LabelEmail") << "LabelEmail" << "Panel1" << QRect(8, 120, -1, 13);
    QTest::newRow("LabelWebsite") << "LabelWebsite" << "Panel1" << QRect(8, 136, -1, 13);
    QTest::newRow("Comments, two lines") << "Comments" << "Panel1" << QRect(8, 160, 223, 26);
    QTest::newRow("OKButton") << "OKButton" << "AboutBox" << QRect(106, 364, 50, 21);
    QTest::newRow("HelpText") << "HelpText" << "AboutBox" << QRect(8, 208, 241, 153);
    // clang-format on
}

void AboutBoxTest::controls_sit_where_the_layout_puts_them() {
    QFETCH(QString, name);
    QFETCH(QString, inside);
    QFETCH(QRect, place);

    box->show();  // labels take their text's size by the first showing
    // The search by object name goes through all levels of children, so it would find a control in
    // the wrong container too; the parent is compared separately for that reason.
    const auto* control = box->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), inside);
    QCOMPARE(control->pos(), place.topLeft());
    QCOMPARE(control->height(), place.height());
    if (place.width() >= 0) {
        QCOMPARE(control->width(), place.width());
    } else {
        // As wide as its text, plus the overhang of a slanted last letter.
        const auto* label = qobject_cast<const QLabel*>(control);
        // Measured with the label's own font, because ProductName uses a different one from the
        // window.
        const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(
            control->width() >= advance && control->width() <= advance + 2,
            qPrintable(QStringLiteral("%1 for a text of %2").arg(control->width()).arg(advance)));
    }
    // Everything inside the panel is inside its frame too.
    if (inside == QLatin1String("Panel1"))
        QVERIFY(box->Panel1->contentsRect().contains(control->geometry()));
}

void AboutBoxTest::panel_has_a_lowered_and_a_raised_bevel() {
    // grab() paints the panel without the window being shown. The size is checked first because
    // the pixels below rely on column 240 and row 192 being the last ones; on a scaled display the
    // image would be larger.
    const QImage panel = box->Panel1->grab().toImage();
    QCOMPARE(panel.size(), QSize(241, 193));
    const QColor grey(128, 128, 128);
    const QColor white(255, 255, 255);
    // Outer ring: dark on top and left, light on bottom and right.
    QCOMPARE(panel.pixelColor(100, 0), grey);
    QCOMPARE(panel.pixelColor(0, 100), grey);
    QCOMPARE(panel.pixelColor(100, 192), white);
    QCOMPARE(panel.pixelColor(240, 100), white);
    // Inner ring the other way round.
    QCOMPARE(panel.pixelColor(100, 1), white);
    QCOMPARE(panel.pixelColor(1, 100), white);
    QCOMPARE(panel.pixelColor(100, 191), grey);
    QCOMPARE(panel.pixelColor(239, 100), grey);
    // Both points are background that no control covers. Column 2 lies just inside the two rings
    // and left of the controls, which start at 8; row 110 lies between Rights, whose last row is
    // 108, and LabelEmail, which starts at 120.
    QCOMPARE(panel.pixelColor(2, 100), QColor(192, 220, 192));
    QCOMPARE(panel.pixelColor(230, 110), QColor(192, 220, 192));
    QCOMPARE(box->Panel1->focusPolicy(), Qt::NoFocus);
}

void AboutBoxTest::controls_carry_their_texts_fonts_and_picture() {
    // The trailing space belongs to the expected text.
    QCOMPARE(box->ProductName->text(), QStringLiteral("Quorin "));
    const QFont product = box->ProductName->font();
    QCOMPARE(product.family(), QStringLiteral("Arial"));
    QCOMPARE(product.pointSize(), 10);
    QVERIFY(product.bold() && product.italic() && !product.underline());
    QCOMPARE(box->Version->text(), QStringLiteral("Version ") + QLatin1String(quorin::Version));
    QCOMPARE(box->Comments->text(),
             QStringLiteral("This software is based in part on the work of the Independent JPEG "
                            "Group."));
    QVERIFY(!box->Copyright->text().isEmpty());
    QVERIFY(!box->Rights->text().isEmpty());
    QCOMPARE(box->LabelEmail->text(), QLatin1String(quorin::ContactEmail));
    QCOMPARE(box->LabelWebsite->text(), QLatin1String(quorin::WebsiteHost));
    // Links look like plain text until pointed at: the window's font without underline and the
    // ordinary arrow. The pointing tests build on this resting state.
    for (QLabel* link : {box->LabelEmail, box->LabelWebsite}) {
        QCOMPARE(link->font(), box->font());
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);
    }

    QVERIFY(box->AboutImage->hasScaledContents());
    QCOMPARE(box->AboutImage->pixmap().size(), QSize(65, 65));

    QCOMPARE(box->OKButton->text(), QStringLiteral("Close"));
    QVERIFY(box->OKButton->isDefault());
    // The help text can be edited, which the tests that type, paste and press Enter in it depend
    // on.
    QVERIFY(!box->HelpText->isReadOnly());
    QCOMPARE(box->HelpText->lineWrapMode(), QTextEdit::WidgetWidth);
    // The bars stay hidden although the text overflows its box. help_text_opens_at_its_heading
    // reads the hidden bar's range to prove that overflow.
    QCOMPARE(box->HelpText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->HelpText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->HelpText->frameShadow(), QFrame::Sunken);
}

void AboutBoxTest::help_text_paragraphs_data() {
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("face");  // empty: the box's own

    const int centred = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // Hides the member of the same name inside this function. Being default-constructed, it sends
    // the test down the branch that expects a format without font families.
    const QString box;
    // clang-format off
    QTest::newRow("1 heading") << 1 << "Using the Quorin:" << centred << 10.0 << red << TenPointFamily();
    QTest::newRow("2 empty") << 2 << "" << left << 8.0 << blue << box;
    QTest::newRow("3 volume factor") << 3 << "1. Enter the design Volume Factor (Volume/Width³) from GemCad." << left << 8.0 << blue << box;
    QTest::newRow("4 empty") << 4 << "" << left << 8.0 << blue << box;
    QTest::newRow("5 width") << 5 << "2. Enter the Width in millimeters." << left << 8.0 << blue << box;
    QTest::newRow("6 empty") << 6 << "" << left << 8.0 << blue << box;
    QTest::newRow("7 material") << 7 << "3. Sellect the type of Material you are cutting." << left << 8.0 << blue << box;
    QTest::newRow("8 empty") << 8 << "" << left << 8.0 << blue << box;
    QTest::newRow("9 calculate") << 9 << "4. Click the Calculate button. Quorin will calculate up to 9,999.99 carats." << left << 8.0 << blue << box;
    QTest::newRow("10 empty, caret") << 10 << "" << left << 8.0 << blue << box;
    // clang-format on
}

void AboutBoxTest::help_text_paragraphs() {
    QFETCH(int, paragraph);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(qreal, points);
    QFETCH(QColor, colour);
    QFETCH(QString, face);

    const QTextDocument* document = box->HelpText->document();
    QCOMPARE(document->blockCount(), 10);
    // Paragraphs are numbered from 1 in the table and from 0 in the document, so row 10 looks at
    // block 9.
    const QTextBlock block = document->findBlockByNumber(paragraph - 1);
    QCOMPARE(block.text(), text);
    QCOMPARE(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);

    // What an empty paragraph shows, and what is typed into it, is the
    // paragraph's own character format.
    QList<QTextCharFormat> formats{block.charFormat()};
    // An empty paragraph has no fragments, so its block format is what gets checked. For a
    // paragraph with text the list is replaced by the formats of its fragments, one per run of
    // equal formatting, so a single word in the wrong colour fails the row.
    if (!text.isEmpty()) {
        formats.clear();
        for (auto it = block.begin(); !it.atEnd(); ++it) formats << it.fragment().charFormat();
    }
    for (const QTextCharFormat& format : formats) {
        QCOMPARE(format.fontPointSize(), points);
        QCOMPARE(format.foreground().color(), colour);
        if (face.isEmpty())
            QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
        else
            QCOMPARE(format.fontFamilies().toStringList(), QStringList{face});
    }

    // The caret belongs to the document, not to a paragraph, so one row is enough to check it. It
    // must wait at the start of the last, empty paragraph.
    if (paragraph == 10) {
        const QTextCursor caret = box->HelpText->textCursor();
        QCOMPARE(caret.blockNumber(), 9);
        QCOMPARE(caret.positionInBlock(), 0);
    }
}

// The font draws 8 pt with its 13-pixel strike and 10 pt with its 16-pixel
// one, as Windows does.
void AboutBoxTest::heading_is_drawn_with_the_larger_strike() {
    // An empty name here would also let the heading row of help_text_paragraphs pass, since that
    // test reads an empty face as "no family set".
    QVERIFY(!TenPointFamily().isEmpty());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QTextDocument* document = box->HelpText->document();
    const auto lineHeight = [document](int paragraph) {
        return document->findBlockByNumber(paragraph - 1).layout()->lineAt(0).height();
    };
    QCOMPARE(lineHeight(1), 16.0);
    for (const int paragraph : {2, 3, 9}) QCOMPARE(lineHeight(paragraph), 13.0);
}

// The two checks at the end catch different mistakes on a second showing: filling the text again
// from scratch would lose the typed notes, and appending it again would give a second heading and
// more than 10 paragraphs.
void AboutBoxTest::help_text_is_built_once() {
    const ModalRun first = ExecWith(*box, [this] {
        box->HelpText->setFocus();
        // Goes in at the waiting caret, in the last paragraph. It contains no line break, so the
        // paragraph count stays at 10.
        QTest::keyClicks(box->HelpText, "my notes");
        box->accept();
    });
    QVERIFY(!first.timedOut);
    const ModalRun second = ExecWith(*box, [this] { box->accept(); });
    QVERIFY(!second.timedOut);

    const QString text = box->HelpText->toPlainText();
    QVERIFY2(text.contains(QLatin1String("my notes")), qPrintable(text));
    QCOMPARE(text.count(QLatin1String("Using the Quorin:")), 1);
    QCOMPARE(box->HelpText->document()->blockCount(), 10);
}

// The text is taller than its box and the caret waits at its end, yet the
// first thing the reader sees is the heading.
void AboutBoxTest::help_text_opens_at_its_heading() {
    int headingTop = -1;
    int caretParagraph = -1;
    const ModalRun run = ExecWith(*box, [&] {
        const QTextEdit* help = box->HelpText;
        // A cursor made from the document stands at its very start, so this is the heading's
        // position. It turns negative once the view has scrolled past the heading.
        headingTop = help->cursorRect(QTextCursor(help->document())).top();  // viewport pixels
        caretParagraph = help->textCursor().blockNumber();
        box->accept();
    });
    QVERIFY(!run.timedOut);
    QVERIFY2(headingTop >= 0, qPrintable(QString::number(headingTop)));
    QCOMPARE(caretParagraph, 9);
    // Without overflow the heading would be visible wherever the caret is, and the check above
    // would prove nothing.
    QVERIFY2(box->HelpText->verticalScrollBar()->maximum() > 0, "the text fits; nothing shown");
}

void AboutBoxTest::pointing_at_a_link_underlines_only_that_link_data() {
    QTest::addColumn<QString>("pointed");
    QTest::addColumn<QString>("other");
    // clang-format off
    QTest::newRow("e-mail") << "LabelEmail" << "LabelWebsite";
    QTest::newRow("website") << "LabelWebsite" << "LabelEmail";
    // clang-format on
}

void AboutBoxTest::pointing_at_a_link_underlines_only_that_link() {
    QFETCH(QString, pointed);
    QFETCH(QString, other);
    auto* link = box->findChild<QLabel*>(pointed);
    auto* otherLink = box->findChild<QLabel*>(other);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    const QFont before = link->font();

    // Parks the pointer on bare window first, so that the next move really enters the link.
    // Panel1's bottom right is (248, 200), which gives (249, 201): outside the panel and above the
    // help text, which starts at row 208.
    QTest::mouseMove(box.get(), box->Panel1->geometry().bottomRight() + QPoint(1, 1));
    QTest::mouseMove(link, link->rect().center());
    // Pointer events arrive through the event loop, so the state is polled rather than read once.
    QTRY_VERIFY(link->font().underline());
    QVERIFY(!otherLink->font().underline());
    QCOMPARE(link->font().family(), before.family());
    QCOMPARE(link->font().pointSize(), before.pointSize());
    QCOMPARE(link->font().bold(), before.bold());

    QTest::mouseMove(box.get(), box->Panel1->geometry().bottomRight() + QPoint(1, 1));
    QTRY_VERIFY(!link->font().underline());
    QVERIFY(!otherLink->font().underline());
    // Compares the whole font, so leaving must restore it exactly and not just drop the underline.
    QCOMPARE(link->font(), before);
}

void AboutBoxTest::no_underline_survives_closing_data() {
    QTest::addColumn<QString>("pointed");
    QTest::addColumn<bool>("byEnter");  // else the title bar's close button (Alt+F4)
    // clang-format off
    QTest::newRow("e-mail, Enter on Close")  << "LabelEmail"   << true;
    QTest::newRow("e-mail, title bar")       << "LabelEmail"   << false;
    QTest::newRow("website, Enter on Close") << "LabelWebsite" << true;
    QTest::newRow("website, title bar")      << "LabelWebsite" << false;
    // clang-format on
}

// The window closes from the keyboard with the pointer resting on a link, and
// the pointer then moves away while no window is there to tell the link: on
// the next showing no link is underlined.
void AboutBoxTest::no_underline_survives_closing() {
    QFETCH(QString, pointed);
    QFETCH(bool, byEnter);
    auto* link = box->findChild<QLabel*>(pointed);
    bool underlinedWhileOpen = false;
    // A failing QVERIFY inside the lambda returns from the lambda alone and leaves the dialog open
    // for the watchdog. `underlinedWhileOpen` carries the success out, so the rest cannot pass
    // without the underline having been there.
    ModalRun run = ExecWith(*box, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::mouseMove(box.get(), box->Panel1->geometry().bottomRight() + QPoint(1, 1));
        QTest::mouseMove(link, link->rect().center());
        QTRY_VERIFY(link->font().underline());
        underlinedWhileOpen = true;
        // The two ways out end differently, one accepting and one rejecting, and the underline
        // must be gone after both.
        if (byEnter)
            QTest::keyClick(box->OKButton, Qt::Key_Return);
        else
            box->close();
    });
    QVERIFY(!run.timedOut);
    QVERIFY(underlinedWhileOpen);
    // Moved after the dialog has closed, so the hidden link gets no leave event that would clear
    // its underline.
    QCursor::setPos(box->screen()->geometry().bottomRight());

    // Starts as true so that the test fails if the second showing never reaches the callback.
    bool underlinedOnShow = true;
    run = ExecWith(*box, [&] {
        underlinedOnShow =
            box->LabelEmail->font().underline() || box->LabelWebsite->font().underline();
        box->accept();
    });
    QVERIFY(!run.timedOut);
    QVERIFY(!underlinedOnShow);
}

void AboutBoxTest::each_click_hands_exactly_one_url_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("url");
    // clang-format off
    QTest::newRow("e-mail") << "LabelEmail" << QUrl(QStringLiteral("mailto:") + QLatin1String(quorin::ContactEmail));
    QTest::newRow("website") << "LabelWebsite" << QUrl(QStringLiteral("http://") + QLatin1String(quorin::WebsiteHost));
    // clang-format on
}

void AboutBoxTest::each_click_hands_exactly_one_url() {
    QFETCH(QString, link);
    QFETCH(QUrl, url);
    auto* label = box->findChild<QLabel*>(link);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    // Comparing the whole list catches a click that hands over nothing as well as one that hands
    // over two URLs. The second click shows that the link keeps working and that the window stays
    // open.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl>{url});
    QVERIFY(box->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(catcher.urls, (QList<QUrl>{url, url}));
    QVERIFY(box->isVisible());
    // Nothing was lost or escaped on the way into the URL.
    QCOMPARE(url.toString(), url.scheme() + ':' + url.toString(QUrl::RemoveScheme));
    QVERIFY(url.isValid());
}

void AboutBoxTest::release_away_from_the_link_is_no_click() {
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::mousePress(box->LabelEmail, Qt::LeftButton);
    // The release goes to the pressed label, but 20 pixels beyond its bottom right corner, as when
    // the user drags off a link to change their mind.
    QTest::mouseRelease(box->LabelEmail, Qt::LeftButton, {},
                        box->LabelEmail->rect().bottomRight() + QPoint(20, 20));
    // A right click is no activation either; the single check below covers both gestures.
    QTest::mouseClick(box->LabelEmail, Qt::RightButton);
    QVERIFY(catcher.urls.isEmpty());
}

// The main window sits off-centre, so that centring over it (what a dialog
// does by default) and centring on the screen give different places.
void AboutBoxTest::first_showing_is_centred_later_ones_keep_the_place() {
    QWidget mainWindow;
    // Leaving frames aside, a dialog 258 wide centred over this window would start at x = 20 +
    // (401 - 258) / 2 = 91, while on a screen 1280 wide it belongs at 511.
    mainWindow.setGeometry(20, 30, 401, 170);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // A dialog of its own, because the shared one has no parent to be centred over. Declared after
    // `mainWindow`, it is destroyed first, so the parent never deletes an object on the stack.
    TAboutBox about(&mainWindow);

    QPoint firstPlace;
    QWidget* firstFocus = nullptr;
    ModalRun run = ExecWith(about, [&] {
        firstPlace = about.frameGeometry().topLeft();
        // Focus arrives with the window's activation, a moment after exec() shows it.
        if (QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000))
            firstFocus = QApplication::focusWidget();
        about.accept();
    });
    QVERIFY(!run.timedOut);
    const QRect screen = about.screen()->geometry();
    // The size includes the frame, since the window is centred as the user sees it.
    // CentredOnScreen's own arithmetic is checked with fixed numbers in centred_position.
    QCOMPARE(firstPlace, CentredOnScreen(screen, about.frameGeometry().size()));
    QCOMPARE(firstFocus, about.OKButton);

    // Shown again without being moved: same place.
    QPoint secondPlace;
    run = ExecWith(about, [&] {
        secondPlace = about.frameGeometry().topLeft();
        // Done after the position was read, so it affects the third showing and not this one.
        // move() places the frame's corner, the same point that frameGeometry() reports.
        about.move(firstPlace + QPoint(-150, 70));  // where the user drags it
        about.accept();
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(secondPlace, firstPlace);

    QPoint thirdPlace;
    run = ExecWith(about, [&] {
        thirdPlace = about.frameGeometry().topLeft();
        about.accept();
    });
    QVERIFY(!run.timedOut);
    QCOMPARE(thirdPlace, firstPlace + QPoint(-150, 70));
}

// Expected corners are half the space left over on each axis, rounded down, plus the screen's
// origin. The framed row gives (1280 - 260) / 2 = 510 and (1024 - 413) / 2 = 305.
void AboutBoxTest::centred_position_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    // clang-format off
    QTest::newRow("framed, 1280 x 1024") << QRect(0, 0, 1280, 1024) << QSize(260, 413) << QPoint(510, 305);
    // 1025 - 258 = 767 gives 383, and 769 - 388 = 381 gives 190.
    QTest::newRow("odd differences round down") << QRect(0, 0, 1025, 769) << QSize(258, 388) << QPoint(383, 190);
    // Half of 200 - 260 would be -30; the corner stays at the screen's edge instead, so the title
    // bar remains reachable.
    QTest::newRow("screen smaller than the window") << QRect(0, 0, 200, 300) << QSize(260, 413) << QPoint(0, 0);
    // The two axes are limited separately: x stops at 0 while y is still centred, (1000 - 413) / 2
    // = 293.
    QTest::newRow("narrower only") << QRect(0, 0, 200, 1000) << QSize(260, 413) << QPoint(0, 293);
    QTest::newRow("second screen to the right") << QRect(1280, 0, 1024, 768) << QSize(258, 388) << QPoint(1280 + 383, 190);
    // clang-format on
}

void AboutBoxTest::centred_position() {
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    QCOMPARE(CentredOnScreen(screen, outer), expected);
}

// Qt 6.4's rich-text paste crashes on an empty clipboard; the help text
// must simply take nothing, and still take real text, whatever the Qt.
void AboutBoxTest::paste_into_help_text_from_an_empty_clipboard_does_nothing() {
    const QString before = box->HelpText->toPlainText();
    box->HelpText->setFocus();
    // Data without any format stands for the empty clipboard. The clipboard takes ownership, so it
    // is not deleted here.
    QApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(box->HelpText, Qt::Key_V, Qt::ControlModifier);
    // The second keyboard shortcut for pasting has to be harmless as well.
    QTest::keyClick(box->HelpText, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box->HelpText->toPlainText(), before);
    // Proves that the paste key reaches the editor; if it were ignored altogether, the comparison
    // above would pass too.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(box->HelpText, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(box->HelpText->toPlainText().contains(QStringLiteral("pasted")));
}

void AboutBoxTest::enter_closes_on_close_and_breaks_the_line_in_help_text() {
    // Enter in the help text is a line break there, not the default button.
    bool openAfterEnter = false;
    int blocksAfterEnter = 0;
    ModalRun run = ExecWith(*box, [&] {
        box->HelpText->setFocus();
        QTextCursor caret = box->HelpText->textCursor();
        // Block 4 is paragraph 5, "2. Enter the Width in millimeters.", and two characters in is
        // just after "2.". Enter there leaves "2." in block 4 and moves the rest to a new block,
        // so 10 paragraphs become 11.
        caret.setPosition(box->HelpText->document()->findBlockByNumber(4).position() + 2);
        box->HelpText->setTextCursor(caret);
        QTest::keyClick(box->HelpText, Qt::Key_Return);
        openAfterEnter = box->isVisible();
        blocksAfterEnter = box->HelpText->document()->blockCount();
        box->done(QDialog::Rejected);
    });
    QVERIFY(!run.timedOut);
    QVERIFY(openAfterEnter);
    QCOMPARE(blocksAfterEnter, 11);
    QCOMPARE(box->HelpText->document()->findBlockByNumber(4).text(), QStringLiteral("2."));

    // Enter, and the keypad's Enter, with the focus on Close close with OK.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Nothing but the key closes the dialog here, so an Enter without effect ends in the
        // watchdog and fails as a timeout.
        run = ExecWith(*box, [&] {
            box->OKButton->setFocus();
            QTest::keyClick(box->OKButton, key);
        });
        QVERIFY(!run.timedOut);
        QCOMPARE(run.result, int(QDialog::Accepted));
        QVERIFY(!box->isVisible());
    }
}

// QDialog by itself rejects on Escape, which this window must not do. Both ways of closing would
// give Rejected, so the visibility read between the two steps is what tells them apart.
void AboutBoxTest::escape_leaves_it_open_title_bar_close_rejects() {
    bool openAfterEscape = false;
    const ModalRun run = ExecWith(*box, [&] {
        QTest::keyClick(box->OKButton, Qt::Key_Escape);
        openAfterEscape = box->isVisible();
        box->close();  // the title bar's close button
    });
    QVERIFY(!run.timedOut);
    QVERIFY(openAfterEscape);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QVERIFY(!box->isVisible());
}

// Supplies main() with a QApplication and runs the slots. The moc include after it is needed
// because the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
