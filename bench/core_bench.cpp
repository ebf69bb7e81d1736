// The core's number rules against the C library on the same inputs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "number_text.h"
#include "weight_calculation.h"

namespace {

// What users type into the boxes.
const std::vector<std::string> TypicalTexts = {"8", ".300", "6.5", "2.66"};
// In BM_snprintf, "%.2f" turns 2.04288 into 2.04 and 1.5653625 into 1.57, so the inputs cover
// rounding down, rounding up and zero.
const std::vector<double> TypicalWeights = {2.04288, 1.5653625, 0.768, 1234.5, 9999.99, 0.0};

void BM_ParseFloatText(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& text : TypicalTexts)
            benchmark::DoNotOptimize(quorin::ParseFloatText(text));
    // Counts texts, not passes: each iteration parses all 4, so 1,000 iterations report 4,000
    // items, a rate directly comparable with BM_strtold's.
    state.SetItemsProcessed(state.iterations() * TypicalTexts.size());
}
BENCHMARK(BM_ParseFloatText);

void BM_strtold(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& text : TypicalTexts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * TypicalTexts.size());
}
BENCHMARK(BM_strtold);

void BM_FormatCarats(benchmark::State& state) {
    for (auto _ : state)
        for (double weight : TypicalWeights) benchmark::DoNotOptimize(quorin::FormatCarats(weight));
    state.SetItemsProcessed(state.iterations() * TypicalWeights.size());
}
BENCHMARK(BM_FormatCarats);

void BM_snprintf(benchmark::State& state) {
    // The longest text written here, 9999.99, needs 8 bytes with its terminator.
    char buffer[64];
    for (auto _ : state)
        for (double weight : TypicalWeights) {
            std::snprintf(buffer, sizeof buffer, "%.2f", weight);
            // Marks the buffer's contents as used, so that the compiler cannot drop the
            // formatting.
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * TypicalWeights.size());
}
BENCHMARK(BM_snprintf);

void BM_CalculateResult(benchmark::State& state) {
    // Built once before the loop, which keeps constructing its string out of the measured time.
    const quorin::MaterialChoice ruby{true, "ruby (corundum),4.00,4.10"};
    // One iteration is one whole calculation, so the time per iteration needs no item count.
    for (auto _ : state) benchmark::DoNotOptimize(quorin::CalculateResult(".285", "6.5", ruby));
}
BENCHMARK(BM_CalculateResult);

}  // namespace
