// The windows' texts as a translator gets them: lupdate, run over ui/ and the
// generated facts header, writes every text either window shows into its
// translation source file, in the context of the window class that shows it;
// and a translation of what it wrote reaches both windows.
//
// The expected texts are typed here, not read from the facts table, so that a
// text dropped from the table's marks (or marked in the wrong context) fails.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <utility>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "material_box.h"
#include "quorin_project.h"

namespace {

using Message = std::pair<QString, QString>;  // context, source text

// The context and source text of every message of a .ts file.
QSet<Message> ReadMessages(const QString& path) {
    // A file that cannot be opened gives an empty set, which initTestCase reports as no messages.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QSet<Message> messages;
    QXmlStreamReader xml(&file);
    // In a .ts file each context element gives its name before its messages, so the last name read
    // holds for every source that follows until the next one.
    QString context;
    while (!xml.atEnd()) {
        // The reader also counts as at its end after an XML error, so a damaged file ends the loop
        // and yields the messages read up to there.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // A set keeps one copy of each pair; the same text under two contexts stays two
            // entries.
            messages.insert({context, xml.readElementText()});
        }
    }
    return messages;
}

// Shows every text that lupdate found as "[text]" and leaves the rest as
// written, so that a text the window shows untranslated is told apart.
class BracketTranslator : public QTranslator {
public:
    explicit BracketTranslator(QSet<Message> messages) : messages_(std::move(messages)) {}

    // Qt asks here for each tr() call while the translator is installed. The disambiguation and
    // the plural count are ignored, so two messages that differ only in those get the same answer.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        const Message message{QString::fromUtf8(context), QString::fromUtf8(sourceText)};
        // A null string tells Qt that there is no translation here, so the source text is shown
        // without brackets and the comparison with Bracketed() fails.
        if (!messages_.contains(message)) return {};
        return QLatin1Char('[') + message.second + QLatin1Char(']');
    }

    // No .qm file is loaded, so the base class would call the translator empty and
    // installTranslator would return false, failing the tests that verify it.
    bool isEmpty() const override { return false; }

private:
    QSet<Message> messages_;
};

// Builds the same form as BracketTranslator::translate, so "Quorin" is expected as "[Quorin]". The
// two must change together.
QString Bracketed(const char* text) {
    return QLatin1Char('[') + QString::fromUtf8(text) + QLatin1Char(']');
}

}  // namespace

// initTestCase runs lupdate once and fills found_; the other tests only read it. The data-driven
// test looks up each typed text in it, and the window tests hand it to a translator of their own.
// If initTestCase fails, QtTest runs none of the others.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lupdateFindsEveryText_data();
    void lupdateFindsEveryText();
    void mainWindowShowsTheTranslation();
    void aboutBoxShowsTheTranslation();

private:
    // Holds the .ts file and is removed with the test object.
    QTemporaryDir folder_;
    QSet<Message> found_;
};

void TranslationsTest::initTestCase() {
    QVERIFY(folder_.isValid());
    const QString ts = folder_.filePath(QStringLiteral("quorin.ts"));
    QProcess lupdate;
    // What lupdate prints goes into the test's own output, where a failure can be read.
    lupdate.setProcessChannelMode(QProcess::ForwardedChannels);
    // The macros must be string literals, since they are joined to "/ui" and to the message below
    // at compile time.
    lupdate.start(QStringLiteral(QUORIN_LUPDATE),
                  {QStringLiteral(QUORIN_SOURCE_DIR "/ui"), QStringLiteral(QUORIN_FACTS_HEADER),
                   QStringLiteral("-ts"), ts});
    // False after two minutes, and also when the program could not be started.
    QVERIFY2(lupdate.waitForFinished(120000), QUORIN_LUPDATE " did not finish");
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(lupdate.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lupdate.exitCode(), 0);
    found_ = ReadMessages(ts);
    QVERIFY2(!found_.isEmpty(), "lupdate wrote no messages");
}

void TranslationsTest::lupdateFindsEveryText_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("main window title")          << "TQuorin" << "Quorin";
    QTest::newRow("menu bar name")              << "TQuorin" << "Menu bar";
    // The ampersand is part of the source text, so this and the plain "Help" below are separate
    // messages.
    QTest::newRow("Help menu")                  << "TQuorin" << "&Help";
    QTest::newRow("Help menu name")             << "TQuorin" << "Help";
    QTest::newRow("About item")                 << "TQuorin" << "&About";
    // One message serves both the caption and the box's accessible name; the window test checks
    // each.
    QTest::newRow("volume caption and box")     << "TQuorin" << "Volume Factor";
    QTest::newRow("formula caption")            << "TQuorin" << "Volume/Width³";
    QTest::newRow("width caption and box")      << "TQuorin" << "Width in MM";
    QTest::newRow("material caption")           << "TQuorin" << "Select Material Type and Specific Gravity";
    QTest::newRow("material box and start text") << "TQuorin" << "Material";
    QTest::newRow("Calculate")                  << "TQuorin" << "Calculate";
    QTest::newRow("Clear Form")                 << "TQuorin" << "Clear Form";
    QTest::newRow("result box and start text")  << "TQuorin" << "Result";
    QTest::newRow("main window picture")        << "TQuorin" << "Red-orange trillion-cut gem";
    // Looked up under QObject, so marking it in a window's class would fail this row.
    QTest::newRow("message's OK")               << "QObject" << "OK";
    QTest::newRow("About title")                << "TAboutBox" << "About Quorin";
    QTest::newRow("panel name")                 << "TAboutBox" << "Product information";
    QTest::newRow("About picture")              << "TAboutBox" << "Red-orange trillion-cut gem";
    // The space at the end is part of the text; without it the lookup would miss.
    QTest::newRow("product name")               << "TAboutBox" << "Quorin ";
    QTest::newRow("version line")               << "TAboutBox" << "Version %1";
    QTest::newRow("copyright")                  << "TAboutBox" << "© 2026 The Quorin developers";
    QTest::newRow("rights")                     << "TAboutBox" << "Free software under the MIT License.";
    QTest::newRow("e-mail link description")    << "TAboutBox" << "Click to write an e-mail to the maker";
    QTest::newRow("website link description")   << "TAboutBox" << "Click to open the maker's website";
    QTest::newRow("JPEG credit")                << "TAboutBox" << "This software is based in part on the work of the Independent JPEG Group.";
    QTest::newRow("Close button")               << "TAboutBox" << "Close";
    QTest::newRow("instructions name")          << "TAboutBox" << "Instructions";
    QTest::newRow("help heading")               << "TAboutBox" << "Using the Quorin:";
    QTest::newRow("help line 1")                << "TAboutBox" << "1. Enter the design Volume Factor (Volume/Width³) from GemCad.";
    QTest::newRow("help line 2")                << "TAboutBox" << "2. Enter the Width in millimeters.";
    QTest::newRow("help line 3")                << "TAboutBox" << "3. Sellect the type of Material you are cutting.";
    QTest::newRow("help line 4")                << "TAboutBox" << "4. Click the Calculate button. Quorin will calculate up to 9,999.99 carats.";
    // clang-format on
}

void TranslationsTest::lupdateFindsEveryText() {
    QFETCH(QString, context);
    QFETCH(QString, text);
    // On failure this prints the pair, for example "TQuorin: Calculate".
    QVERIFY2(found_.contains({context, text}), qPrintable(context + QLatin1String(": ") + text));
}

void TranslationsTest::mainWindowShowsTheTranslation() {
    BracketTranslator translator(found_);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    TQuorin window;
    // The constructor has already fetched its texts through tr(), so they stay translated once the
    // translator is gone.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(window.windowTitle(), Bracketed("Quorin"));
    QCOMPARE(window.MainMenu1->accessibleName(), Bracketed("Menu bar"));
    QCOMPARE(window.Help1->title(), Bracketed("&Help"));
    QCOMPARE(window.About1->text(), Bracketed("&About"));
    QCOMPARE(window.LabelVolume->text(), Bracketed("Volume Factor"));
    QCOMPARE(window.VolFactor->accessibleName(), Bracketed("Volume Factor"));
    QCOMPARE(window.LabelFormula->text(), Bracketed("Volume/Width³"));
    QCOMPARE(window.LabelMaterial->text(), Bracketed("Select Material Type and Specific Gravity"));
    // The entries are added after the start text is set, so this also shows that adding them
    // leaves the text alone.
    QCOMPARE(window.Material->currentText(), Bracketed("Material"));
    QCOMPARE(window.Calculate->text(), Bracketed("Calculate"));
    QCOMPARE(window.ClearForm->text(), Bracketed("Clear Form"));
    QCOMPARE(window.Result->text(), Bracketed("Result"));
    QCOMPARE(window.FormImage->accessibleName(), Bracketed("Red-orange trillion-cut gem"));
    // A number reads the same in every language: the start text stays.
    QCOMPARE(window.VolFactor->text(), QStringLiteral(".000"));
}

void TranslationsTest::aboutBoxShowsTheTranslation() {
    BracketTranslator translator(found_);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    TAboutBox about;
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(about.windowTitle(), Bracketed("About Quorin"));
    QCOMPARE(about.ProductName->text(), Bracketed("Quorin "));
    // The number goes in after translation: "Version %1" becomes "[Version %1]", then %1 is
    // replaced inside the brackets. Filled in earlier, the text would match no message.
    QCOMPARE(about.Version->text(), Bracketed("Version %1").arg(QLatin1String(quorin::Version)));
    QCOMPARE(about.Rights->text(), Bracketed("Free software under the MIT License."));
    QCOMPARE(about.LabelWebsite->accessibleDescription(),
             Bracketed("Click to open the maker's website"));
    QCOMPARE(about.OKButton->text(), Bracketed("Close"));
    QCOMPARE(about.HelpText->accessibleName(), Bracketed("Instructions"));
    const QString help = about.HelpText->toPlainText();
    // The box holds the whole instructions as one text, so single lines are searched for, and a
    // failure prints all of it.
    QVERIFY2(help.contains(Bracketed("Using the Quorin:")), qPrintable(help));
    QVERIFY2(help.contains(Bracketed("2. Enter the Width in millimeters.")), qPrintable(help));
}

int main(int argc, char* argv[]) {
    // Must exist before any widget is made or translator installed.
    QuorinApplication application(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translations_test.moc"
