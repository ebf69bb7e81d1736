// One key stroke through the material box's rules and completion, over the
// 203 list entries.
#include <benchmark/benchmark.h>

#include "material_entry.h"

namespace {

// 'z' is the worst accepted key: both the rules' search and the completion
// walk almost the whole list before "zincite 5.68" matches.
void BM_TypeMaterialKey_CompletesNearTheEnd(benchmark::State& state) {
    const auto& entries = quorin::MaterialEntries();
    for (auto _ : state) {
        quorin::MaterialBoxState box{"Material", 0, 8, -1, 0};
        benchmark::DoNotOptimize(quorin::TypeMaterialKey(box, entries, 'z'));
    }
}
BENCHMARK(BM_TypeMaterialKey_CompletesNearTheEnd);

// A letter that begins no entry searches the whole list and is rejected.
void BM_TypeMaterialKey_RejectedAfterFullSearch(benchmark::State& state) {
    const auto& entries = quorin::MaterialEntries();
    for (auto _ : state) {
        quorin::MaterialBoxState box{"Material", 0, 8, -1, 0};
        benchmark::DoNotOptimize(quorin::TypeMaterialKey(box, entries, 'x'));
    }
}
BENCHMARK(BM_TypeMaterialKey_RejectedAfterFullSearch);

void BM_TypeMaterialKey_GravityDigit(benchmark::State& state) {
    const auto& entries = quorin::MaterialEntries();
    for (auto _ : state) {
        quorin::MaterialBoxState box{"3.5 - 4.", 8, 0, -1, 1};
        benchmark::DoNotOptimize(quorin::TypeMaterialKey(box, entries, '2'));
    }
}
BENCHMARK(BM_TypeMaterialKey_GravityDigit);

}  // namespace
