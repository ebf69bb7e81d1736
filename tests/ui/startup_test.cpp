// Start-up leaves out what the first window does not need, and what it leaves
// out still works when it is needed.
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "quorin_style.h"

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first, while the process has done nothing but start up.
    void start_up_loads_no_image_plugin() {
        TQuorin window;
        TAboutBox about(&window);
        window.setAboutBox(&about);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly | QIODevice::Text));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));  // the file lists libraries at all
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin was loaded");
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
