#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 60). New inputs go to a work
# folder under build/fuzz-work; copy the interesting ones into fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh cmake make clang libboost-dev libclang-rt-14-dev
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$(nproc)"
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    work=build/fuzz-work/$name
    mkdir -p "$work"
    echo "== $name for ${seconds}s"
    build/fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus" 2>&1 |
        grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|crash-|Done' || true
done
