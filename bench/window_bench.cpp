// Long text in the real main window (offscreen) beside its floor: one key
// stroke into a box that holds 100,000 characters, and Calculate with such a
// box, each until the window has painted what changed. Calculate with text
// that is no number lasts until its message is on screen.
//
// The floor is a plain window with the same controls at the same places, in
// the same font and style, and no handler: its line edit lays out and paints
// the same 100,000 characters for the same key, and its Calculate shows the
// answer the real window gives, already known. What the real window takes
// beyond it is Quorin's own. Every iteration times one stroke (or click) in
// each window, the order alternating, so that both see the same load; the
// counters are the medians over the iterations, wall and process CPU time in
// milliseconds, and the figure the benchmark itself reports is the pair.
//
//   window_bench [--benchmark_filter=...] [--benchmark_min_time=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "material_box.h"
#include "weight_calculation.h"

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

// The floor: Quorin's controls as Qt makes them, where Quorin has them, and
// nothing of Quorin's in between. The boxes share the real ones' one
// difference from a default line edit that is no handler: no length limit.
// Calculate shows `answer`: a result text, or a message when `message` is set.
struct PlainWindow {
    QWidget window;
    QLineEdit* VolFactor = new QLineEdit(&window);
    QLineEdit* Width = new QLineEdit(&window);
    QComboBox* Material = new QComboBox(&window);
    QPushButton* Calculate = new QPushButton(&window);
    QPushButton* ClearForm = new QPushButton(&window);
    QLineEdit* Result = new QLineEdit(&window);
    QString answer;
    bool message = false;

    PlainWindow() {
        window.setFont(Window->centralWidget()->font());
        window.resize(Window->size());
        const auto place = [](QWidget* plain, const QWidget* real) {
            plain->setGeometry(QRect(real->mapTo(Window, QPoint()), real->size()));
        };
        place(VolFactor, Window->VolFactor);
        place(Width, Window->Width);
        place(Material, Window->Material);
        place(Calculate, Window->Calculate);
        place(ClearForm, Window->ClearForm);
        place(Result, Window->Result);
        Calculate->setText(Window->Calculate->text());
        ClearForm->setText(Window->ClearForm->text());
        Material->setEditable(true);
        Material->setCompleter(nullptr);
        Material->setInsertPolicy(QComboBox::NoInsert);
        for (QLineEdit* box : {VolFactor, Width, Material->lineEdit(), Result})
            RemoveLengthLimit(box);
        for (int i = 0; i < Window->Material->count(); ++i)
            Material->addItem(Window->Material->itemText(i));
        QObject::connect(Calculate, &QPushButton::clicked, [this] {
            if (!message) {
                Result->setText(answer);
                return;
            }
            QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), answer,
                            QMessageBox::Ok, &window);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        });
        window.move(Window->pos());
        window.show();
    }
};

PlainWindow* Floor = nullptr;

// Process CPU time, which counts the offscreen platform's drawing too.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Sample {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    Sample read() const {
        const std::chrono::duration<double, std::milli> wall = Clock::now() - wall_;
        return {wall.count(), CpuMilliseconds() - cpu_};
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point wall_ = Clock::now();
    double cpu_ = CpuMilliseconds();
};

// `act`, until what it changed is painted; a modal dialog that it opens
// counts as shown once the dialog's own event loop runs, and is closed
// outside the time.
Sample TimeUntilShown(const std::function<void()>& act) {
    std::optional<Sample> atMessage;
    const Stopwatch watch;
    QTimer::singleShot(0, [&atMessage, &watch] {
        if (auto* message = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            atMessage = watch.read();
            message->reject();
        }
    });
    act();
    if (atMessage) return *atMessage;
    Settle();
    return watch.read();
}

// One window's share of the pairs: the samples and their medians.
class Samples {
public:
    void add(const Sample& sample) {
        wall_.push_back(sample.wall);
        cpu_.push_back(sample.cpu);
    }
    void report(benchmark::State& state, const char* name) {
        state.counters[std::string(name) + "_ms"] = Median(wall_);
        state.counters[std::string(name) + "_cpu_ms"] = Median(cpu_);
    }

private:
    static double Median(std::vector<double>& values) {
        if (values.empty()) return 0;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }
    std::vector<double> wall_;
    std::vector<double> cpu_;
};

// The active window is the one whose box has the focus and draws its caret;
// each window gets that before its own stroke, outside the time.
void Activate(QWidget* window) {
    window->activateWindow();
    Settle();
}

// One stroke (or click) in each window per iteration, the order alternating.
void Alternate(benchmark::State& state, const std::function<Sample()>& ours,
               const std::function<Sample()>& floor) {
    Samples oursSamples;
    Samples floorSamples;
    bool oursFirst = true;
    for (auto _ : state) {
        for (const bool oursNow : {oursFirst, !oursFirst}) {
            state.PauseTiming();
            Activate(oursNow ? static_cast<QWidget*>(Window) : &Floor->window);
            state.ResumeTiming();
            (oursNow ? oursSamples : floorSamples).add(oursNow ? ours() : floor());
        }
        oursFirst = !oursFirst;
    }
    oursSamples.report(state, "ours");
    floorSamples.report(state, "floor");
}

QLineEdit* FieldOf(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return static_cast<QLineEdit*>(box);
}

// The start texts, then the given box's text, the caret at its end, in both
// windows.
void SetUp(QWidget* box, QWidget* plainBox, const QString& text, int numericMode = 0) {
    Window->ClearFormClick(Window->ClearForm);
    Window->VolFactor->setText(QStringLiteral(".300"));
    Window->Width->setText(QStringLiteral("8"));
    Window->Material->setEditText(QStringLiteral("2.66"));
    Window->Material->setNumericMode(1);
    Floor->VolFactor->setText(QStringLiteral(".300"));
    Floor->Width->setText(QStringLiteral("8"));
    Floor->Material->setEditText(QStringLiteral("2.66"));
    Floor->Result->setText(Window->Result->text());
    if (box == Window->Material) {
        Window->Material->setEditText(text);
        Window->Material->setNumericMode(numericMode);
    } else {
        FieldOf(box)->setText(text);
    }
    FieldOf(plainBox)->setText(text);
    for (QWidget* focused : {box, plainBox}) {
        focused->setFocus(Qt::TabFocusReason);
        FieldOf(focused)->end(false);
    }
    Settle();
}

// A key at the end of the long text and Backspace after it, in turns, so that
// the text keeps its length; each counts as one stroke. A key that Quorin
// refuses alone; the floor takes every key, and so Backspace after it.
void KeyStroke(benchmark::State& state, QWidget* box, QWidget* plainBox, const QString& text,
               Qt::Key key, int numericMode = 0, bool refused = false) {
    SetUp(box, plainBox, text, numericMode);
    bool typed = false;
    bool plainTyped = false;
    Alternate(
        state,
        [&] {
            const Stopwatch watch;
            QTest::keyClick(box, typed ? Qt::Key_Backspace : key);
            Settle();
            typed = !typed && !refused;
            return watch.read();
        },
        [&] {
            const Stopwatch watch;
            QTest::keyClick(plainBox, plainTyped ? Qt::Key_Backspace : key);
            Settle();
            plainTyped = !plainTyped;
            return watch.read();
        });
    if (FieldOf(box)->text().size() != LongText + (typed ? 1 : 0))
        state.SkipWithError("the key did not do what it should");
}

void BM_KeyStroke_VolFactor(benchmark::State& state) {
    KeyStroke(state, Window->VolFactor, Floor->VolFactor,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral(".300")), Qt::Key_5);
}
void BM_KeyStroke_Width(benchmark::State& state) {
    KeyStroke(state, Window->Width, Floor->Width,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("8")), Qt::Key_5);
}
// A gravity typed by the user (NumericMode 1): the gravity rules judge the digit.
void BM_KeyStroke_MaterialGravity(benchmark::State& state) {
    KeyStroke(state, Window->Material, Floor->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66")), Qt::Key_5, 1);
}
// A name (NumericMode 0): the list is searched for the whole text and the letter refused.
void BM_KeyStroke_MaterialName(benchmark::State& state) {
    KeyStroke(state, Window->Material, Floor->Material,
              LongTextEndingIn(QStringLiteral("quartz "), QString()), Qt::Key_Q, 0, true);
}
// A line edit without Quorin's handler in both windows.
void BM_KeyStroke_Result(benchmark::State& state) {
    KeyStroke(state, Window->Result, Floor->Result,
              LongTextEndingIn(QStringLiteral("1234567890"), QString()), Qt::Key_5);
}

// Calculate, until Result is painted or the message that it brings is shown
// (then closed, outside the timing). The floor shows `answer` the same way:
// in Result, or as a message when `message` is set.
void Calculate(benchmark::State& state, QWidget* box, QWidget* plainBox, const QString& text,
               int numericMode, const QString& answer, bool message) {
    SetUp(box, plainBox, text, numericMode);
    Floor->answer = answer;
    Floor->message = message;
    bool wrong = false;
    const auto click = [&wrong, answer, message](QLineEdit* result, QPushButton* calculate) {
        result->setText(QStringLiteral("Result"));
        Settle();
        const Sample took =
            TimeUntilShown([calculate] { QTest::mouseClick(calculate, Qt::LeftButton); });
        wrong = wrong || (!message && result->text() != answer);
        return took;
    };
    Alternate(
        state, [&] { return click(Window->Result, Window->Calculate); },
        [&] { return click(Floor->Result, Floor->Calculate); });
    if (wrong) state.SkipWithError("Calculate did not show the expected result");
}

// The error report of a text that is no number.
QString NoNumberReport(const QString& text) {
    return QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value.");
}

// Numbers whose long text ends in the worked example's value (".300", 8,
// quartz's 2.66): 2.04.
void BM_Calculate_LongVolFactor(benchmark::State& state) {
    Calculate(state, Window->VolFactor, Floor->VolFactor,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral(".300")), 0,
              QStringLiteral("2.04"), false);
}
void BM_Calculate_LongWidth(benchmark::State& state) {
    Calculate(state, Window->Width, Floor->Width,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("8")), 0, QStringLiteral("2.04"),
              false);
}
void BM_Calculate_LongGravity(benchmark::State& state) {
    Calculate(state, Window->Material, Floor->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66")), 1,
              QStringLiteral("2.04"), false);
}
void BM_Calculate_LongGravityRange(benchmark::State& state) {
    Calculate(state, Window->Material, Floor->Material,
              LongTextEndingIn(QStringLiteral("0"), QStringLiteral("2.66 - 0002.70")), 1,
              QStringLiteral("2.04 - 2.07"), false);
}
// Digits beyond the extended range: the width is no number, and the error
// report names the whole text.
void BM_Calculate_WidthOutOfRange(benchmark::State& state) {
    const QString text = LongTextEndingIn(QStringLiteral("8"), QString());
    Calculate(state, Window->Width, Floor->Width, text, 0, NoNumberReport(text), true);
}
// Text that is no gravity: the plain message.
void BM_Calculate_MaterialNoGravity(benchmark::State& state) {
    Calculate(state, Window->Material, Floor->Material,
              LongTextEndingIn(QStringLiteral("quartz "), QString()), 0,
              QString::fromUtf8(quorin::InvalidGravityMessage.data(),
                                qsizetype(quorin::InvalidGravityMessage.size())),
              true);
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
    PlainWindow floor;
    if (!QTest::qWaitForWindowExposed(&floor.window)) return 1;
    Floor = &floor;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
