// The window font on a desktop whose fontconfig knows a copy of MS Sans
// Serif somewhere other than Wine's folder: the test runs with a fontconfig
// configuration of its own that adds a folder holding such a copy.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include "window_font.h"

class WindowFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QFile::exists(QString::fromLatin1(MsSansSerifFile)))
            QSKIP("fonts-wine is not installed");
    }

    // Wine's place is empty here, so only fontconfig can have named the copy.
    void copyThatFontconfigKnowsComesFirst() {
        const WindowFonts fonts = LoadWindowFonts(QStringLiteral("/nonexistent/ms_sans_serif.ttf"));
        const QFont& font = fonts.font;
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSize(), 8);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
        const QFontMetrics metrics(font);
        QCOMPARE(metrics.height(), 13);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("Calculate")), 44);
        // The ten-point face comes from the same copy.
        QCOMPARE(QFontMetrics(QFont(fonts.tenPointFamily, 10)).height(), 16);
    }
};

// fontconfig reads its configuration once, so it is written before the
// application starts: the system's own, a folder with the copy, and an
// exception for MS Sans Serif from Debian's rule that hides bitmap fonts.
int main(int argc, char** argv) {
    QTemporaryDir home;
    const QString fonts = home.filePath(QStringLiteral("fonts"));
    QDir().mkpath(fonts);
    QFile::copy(QString::fromLatin1(MsSansSerifFile), fonts + QStringLiteral("/copy.ttf"));
    QFile config(home.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <selectfont><acceptfont><pattern>
    <patelt name="family"><string>MS Sans Serif</string></patelt>
  </pattern></acceptfont></selectfont>
</fontconfig>
)")
                     .arg(fonts, home.filePath(QStringLiteral("cache")))
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication application(argc, argv);
    WindowFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_font_test.moc"
