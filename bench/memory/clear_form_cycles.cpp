// Memory over many type-Calculate-Clear Form cycles in the real main window.
//
//   clear_form_cycles [CYCLES]      (default 20000; runs offscreen)
//
// Each cycle types a volume factor, a width and a gravity with real key
// events, clicks Calculate and then Clear Form. Heap in use and resident
// memory are printed after a warm-up of 1000 cycles and at the end; a box
// that kept something per cycle (an undo history, say) shows as growth.
#include <malloc.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "Unit1.h"
#include "application.h"
#include "material_box.h"

namespace {

struct Memory {
    double heapMiB;
    double residentMiB;
};

Memory Measure() {
    const struct mallinfo2 heap = mallinfo2();
    QFile status(QStringLiteral("/proc/self/status"));
    double residentKiB = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                residentKiB = line.mid(6).trimmed().split(' ')[0].toDouble();
    }
    // Large blocks (a long list grown by doubling) are mapped apart from the heap.
    return {double(heap.uordblks + heap.hblkhd) / (1 << 20), residentKiB / 1024};
}

void TypeInto(QWidget* box, QLineEdit* field, const char* text) {
    box->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuorinApplication application(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 20000;
    constexpr int WarmUp = 1000;

    TQuorin window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;

    Memory start{};
    for (int cycle = 0; cycle < WarmUp + cycles; ++cycle) {
        if (cycle == WarmUp) start = Measure();
        TypeInto(window.VolFactor, window.VolFactor, ".300");
        TypeInto(window.Width, window.Width, "40");
        TypeInto(window.Material, window.Material->lineEdit(), "2.66");
        window.Calculate->click();
        if (window.Result->text() != QLatin1String("255.36")) {
            std::fprintf(stderr, "cycle %d: result %s\n", cycle, qPrintable(window.Result->text()));
            return 1;
        }
        window.ClearForm->click();
        QCoreApplication::processEvents();
    }
    const Memory end = Measure();
    std::printf("%d cycles after %d to warm up\n", cycles, WarmUp);
    std::printf("heap in use: %.2f MiB -> %.2f MiB (%+.1f bytes per cycle)\n", start.heapMiB,
                end.heapMiB, (end.heapMiB - start.heapMiB) * (1 << 20) / cycles);
    std::printf("resident:    %.2f MiB -> %.2f MiB\n", start.residentMiB, end.residentMiB);
    return 0;
}
