// Start-up leaves out what the first window does not need, and what it leaves
// out still works when it is needed.
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "dialog_watcher.h"
#include "quorin_style.h"
#include "window_font.h"

namespace {

bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("/proc/self/maps cannot be read");
    const QByteArray mapped = maps.readAll();
    if (!mapped.contains("libQt6Widgets")) qFatal("/proc/self/maps lists no libraries");
    return mapped.contains("/imageformats/");
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first, while the process has done nothing but start up as the
    // program does.
    void start_up_loads_no_image_plugin() {
        TQuorin window;
        window.setAboutBox([&window]() -> QDialog* { return new TAboutBox(&window); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(!ImagePluginLoaded(), "an image plugin was loaded");
    }

    // The About window and its heading's face are made when Help, About is
    // first chosen, as the program does; the window is then kept.
    void about_window_and_heading_face_wait_for_first_use() {
        TQuorin window;
        int made = 0;
        QPointer<TAboutBox> about;
        window.setAboutBox([&]() -> QDialog* {
            ++made;
            about = new TAboutBox(&window);
            return about;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(made, 0);
        const QString heading = QStringLiteral("MS Sans Serif 16px");
        QVERIFY2(!QFontDatabase::families().contains(heading),
                 "the heading face was made at start");

        DialogWatcher watcher(DialogWatcher::Close::PressEscape);
        window.About1->trigger();
        window.About1->trigger();
        const QList<SeenDialog> seen = watcher.takeSeen();
        QCOMPARE(seen.size(), 2);
        for (const SeenDialog& shown : seen) QCOMPARE(shown.objectName, QStringLiteral("AboutBox"));
        QCOMPARE(made, 1);
        QVERIFY(about);
        QCOMPARE(about->parent(), &window);
        QVERIFY2(!ImagePluginLoaded(), "the About window loaded an image plugin");

        if (!QFile::exists(QString::fromLatin1(MsSansSerifFile)))
            QSKIP("fonts-wine is not installed: there is no heading face to make");
        QCOMPARE(TenPointFamily(), heading);
        QVERIFY(QFontDatabase::families().contains(heading));
        QCOMPARE(QFontMetrics(QFont(heading, 10)).height(), 16);
        // The main window's 8 pt still draws with the 13-pixel strike.
        QCOMPARE(QFontMetrics(WindowFont()).height(), 13);
    }

    void menu_bar_arrow_is_the_styles_own_picture_data() {
        QTest::addColumn<QStyle::StandardPixmap>("which");
        QTest::newRow("horizontal") << QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton;
    }

    void menu_bar_arrow_is_the_styles_own_picture() {
        QFETCH(QStyle::StandardPixmap, which);
        auto* style = qobject_cast<QuorinStyle*>(QApplication::style());
        QVERIFY(style);
        const QIcon own = style->baseStyle()->standardIcon(which);
        QVERIFY(!own.isNull());
        const QIcon deferred = style->standardIcon(which, nullptr, nullptr);
        QVERIFY(!deferred.isNull());
        QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (const int side : {8, 16, 32}) {
            QCOMPARE(deferred.actualSize(QSize(side, side)), own.actualSize(QSize(side, side)));
            QCOMPARE(deferred.pixmap(side, side).toImage(), own.pixmap(side, side).toImage());
        }
        // What the menu bar's own overflow button would draw.
        if (which == QStyle::SP_ToolBarHorizontalExtensionButton) {
            TQuorin window;
            const auto* arrow = window.MainMenu1->findChild<QToolButton*>();
            QVERIFY(arrow);
            QCOMPARE(arrow->icon().pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
        }
    }
};

int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
