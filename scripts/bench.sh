#!/usr/bin/env bash
# Builds the benchmarks in a release build and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make g++ libboost-dev libbenchmark-dev
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORIN_BUILD_UI=OFF >/dev/null
cmake --build build/bench -j"$(nproc)" --target core_bench filters_bench
for bench in core_bench filters_bench; do
    build/bench/bench/$bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
