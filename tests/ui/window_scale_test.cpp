// Both windows on a screen where the window font is not 13 pixels high:
// run with QT_FONT_DPI=144 the bitmap font gives way to a broader sans,
// places, sizes and fonts grow together, and no
// control overlaps another or is cut off by its window.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "Unit1.h"
#include "Unit2.h"
#include "window_font.h"
#include "window_scale.h"

namespace {

// The visible controls placed directly in `area`.
QList<QWidget*> PlacedControls(QWidget* area) {
    QList<QWidget*> controls;
    for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow()) controls << child;
    return controls;
}

void ExpectNothingOverlapsOrIsCut(QWidget* area) {
    const QList<QWidget*> controls = PlacedControls(area);
    QVERIFY(controls.size() >= 3);
    for (QWidget* control : controls) {
        QVERIFY2(area->rect().contains(control->geometry()),
                 qPrintable(control->objectName() + QStringLiteral(" leaves its window")));
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->objectName() + QStringLiteral(" is cut")));
        }
        for (QWidget* other : controls) {
            if (other == control) continue;
            QVERIFY2(!control->geometry().intersects(other->geometry()),
                     qPrintable(control->objectName() + QStringLiteral(" overlaps ") +
                                other->objectName()));
        }
    }
}

}  // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT

private slots:
    void scalingKeepsNeighboursApart_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("unscaled") << 1.0 << QRect(16, 48, 70, 21) << QRect(16, 48, 70, 21);
        QTest::newRow("half again: corners round apart")
            << 1.5 << QRect(16, 48, 70, 21) << QRect(24, 72, 105, 32);
        QTest::newRow("the box to its right starts where this one ends")
            << 1.5 << QRect(86, 48, 10, 21) << QRect(129, 72, 15, 32);
        QTest::newRow("double") << 2.0 << QRect(340, 77, 36, 36) << QRect(680, 154, 72, 72);
    }
    void scalingKeepsNeighboursApart() {
        QFETCH(double, factor);
        QFETCH(QRect, design);
        QFETCH(QRect, scaled);
        QCOMPARE(LayoutScale(factor)(design), scaled);
    }

    void mainWindowGrowsWithItsText() {
        const LayoutScale scale(WindowFont());
        QVERIFY2(scale.factor() > 1.1, "the test needs a screen where the bitmap font gives way");
        TQuorin window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The outer size counts whatever frame the platform draws.
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        QCOMPARE(window.minimumSize() + frame, scale(QSize(401, 170)));
        QCOMPARE(window.maximumSize() + frame, scale(QSize(411, 220)));
        QCOMPARE(window.VolFactor->geometry(), scale(QRect(16, 48, 70, 21)));
        ExpectNothingOverlapsOrIsCut(window.centralWidget());
    }

    void aboutWindowGrowsWithItsText() {
        const LayoutScale scale(WindowFont());
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.size(), scale(QSize(258, 388)));
        ExpectNothingOverlapsOrIsCut(&box);
        ExpectNothingOverlapsOrIsCut(box.Panel1);

        // The scalable sans draws the 10-point heading larger by itself; the
        // heading names no face of its own.
        QVERIFY(TenPointFamily().isEmpty());
        const QTextBlock heading = box.HelpText->document()->firstBlock();
        QVERIFY(!heading.charFormat().hasProperty(QTextFormat::FontFamilies));
        QVERIFY(heading.layout()->lineAt(0).height() > heading.next().layout()->lineAt(0).height());
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    WindowScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_scale_test.moc"
