// Long text in the real main window (offscreen): one key stroke into a box
// that holds 100,000 characters, and Calculate with such a box, each until
// the window has painted what changed. Calculate with text that is no number
// lasts until its message is on screen.
//
//   window_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Unit1.h"
#include "application.h"
#include "material_box.h"

namespace {

constexpr int LongText = 100'000;

TQuorin* Window = nullptr;

// `tail` after as many repeats of `filler` as make LongText characters.
QString LongTextEndingIn(const QString& filler, const QString& tail) {
    QString text;
    text.reserve(LongText);
    while (text.size() + tail.size() < LongText) text += filler;
    text.truncate(LongText - tail.size());
    return text + tail;
}

// Handles what is pending, the window's repaint of what changed included.
void Settle() {
    QCoreApplication::processEvents();
}

// The start texts, then the given box's text.
void SetUp(QWidget* box, const QString& text, int numericMode = 0) {
    Window->ClearFormClick(Window->ClearForm);
    Window->VolFactor->setText(QStringLiteral(".300"));
    Window->Width->setText(QStringLiteral("8"));
    Window->Material->setEditText(QStringLiteral("2.66"));
    Window->Material->setNumericMode(1);
    if (box == Window->Material) {
        Window->Material->setEditText(text);
        Window->Material->setNumericMode(numericMode);
    } else {
        static_cast<QLineEdit*>(box)->setText(text);
    }
    box->setFocus(Qt::TabFocusReason);
    QLineEdit* field =
        box == Window->Material ? Window->Material->lineEdit() : static_cast<QLineEdit*>(box);
    field->end(false);
    Settle();
}

// A key at the end of the long text and Backspace after it, in turns, so that
// the text keeps its length; each counts as one stroke. A refused key alone.
void KeyStroke(benchmark::State& state, QWidget* box, const QString& text, Qt::Key key,
               int numericMode = 0, bool refused = false) {
    SetUp(box, text, numericMode);
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(box, typed ? Qt::Key_Backspace : key);
        Settle();
        typed = !typed && !refused;
    }
}

void BM_KeyStroke_VolFactor(benchmark::State& state) {
    KeyStroke(state, Window->VolFactor,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral(".300")), Qt::Key_5);
}
void BM_KeyStroke_Width(benchmark::State& state) {
    KeyStroke(state, Window->Width, LongTextEndingIn(QStringLiteral("0"), QStringLiteral("8")),
              Qt::Key_5);
}
// A gravity typed by the user (NumericMode 1): the gravity rules judge the digit.
void BM_KeyStroke_MaterialGravity(benchmark::State& state) {
    KeyStroke(state, Window->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66")), Qt::Key_5, 1);
}
// A name (NumericMode 0): the list is searched for the whole text and the letter refused.
void BM_KeyStroke_MaterialName(benchmark::State& state) {
    KeyStroke(state, Window->Material, LongTextEndingIn(QStringLiteral("quartz "), QString()),
              Qt::Key_Q, 0, true);
}
void BM_KeyStroke_Result(benchmark::State& state) {
    KeyStroke(state, Window->Result, LongTextEndingIn(QStringLiteral("1234567890"), QString()),
              Qt::Key_5);
}

// Calculate, until Result is painted or the message that it brings is shown
// (then closed, outside the timing).
void Calculate(benchmark::State& state, QWidget* box, const QString& text, int numericMode = 0) {
    SetUp(box, text, numericMode);
    for (auto _ : state) {
        Window->Result->setText(QStringLiteral("Result"));
        state.PauseTiming();
        Settle();
        state.ResumeTiming();
        bool shown = false;
        // Runs inside a message's own event loop once the message is up.
        QTimer::singleShot(0, [&shown, &state] {
            if (auto* message = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                state.PauseTiming();
                shown = true;
                message->reject();
            }
        });
        QTest::mouseClick(Window->Calculate, Qt::LeftButton);
        if (shown) {
            state.ResumeTiming();
        } else {
            Settle();
        }
    }
}

// Numbers whose long text ends in the worked example's value (".300", 8,
// quartz's 2.66): 2.04.
void BM_Calculate_LongVolFactor(benchmark::State& state) {
    Calculate(state, Window->VolFactor,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral(".300")));
}
void BM_Calculate_LongWidth(benchmark::State& state) {
    Calculate(state, Window->Width, LongTextEndingIn(QStringLiteral("0"), QStringLiteral("8")));
}
void BM_Calculate_LongGravity(benchmark::State& state) {
    Calculate(state, Window->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66")), 1);
}
void BM_Calculate_LongGravityRange(benchmark::State& state) {
    Calculate(state, Window->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66 - 0002.70")), 1);
}
// Digits beyond the extended range: the width is no number, and the error
// report names the whole text.
void BM_Calculate_WidthOutOfRange(benchmark::State& state) {
    Calculate(state, Window->Width, LongTextEndingIn(QStringLiteral("8"), QString()));
}
// Text that is no gravity: the plain message.
void BM_Calculate_MaterialNoGravity(benchmark::State& state) {
    Calculate(state, Window->Material, LongTextEndingIn(QStringLiteral("quartz "), QString()));
}

BENCHMARK(BM_KeyStroke_VolFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStroke_Width)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStroke_MaterialGravity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStroke_MaterialName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyStroke_Result)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_LongVolFactor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_LongWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_LongGravity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_LongGravityRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_WidthOutOfRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate_MaterialNoGravity)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QuorinApplication application(argc, argv);
    TQuorin window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    Window = &window;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
