#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 60). New inputs go to a work
# folder under build/fuzz-work; copy the interesting ones into fuzz/corpus.
# A fuzzer that finds a crash, a leak or a sanitizer report leaves its input
# in build/fuzz-work/<name>-artifacts/ and its whole log in
# build/fuzz-work/<name>.log; every fuzzer still runs, and the script then
# fails, naming the ones that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh cmake make clang libclang-rt-14-dev libboost-dev
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_FUZZ=ON >/dev/null
cmake --build build/fuzz -j"$(nproc)"
failed=()
for corpus in fuzz/corpus/*/; do
    name=$(basename "$corpus")
    work=build/fuzz-work/$name
    artifacts=build/fuzz-work/$name-artifacts
    log=build/fuzz-work/$name.log
    mkdir -p "$work" "$artifacts"
    echo "== $name for ${seconds}s"
    status=0
    build/fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$work" "$corpus" >"$log" 2>&1 || status=$?
    grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|crash-|leak-|timeout-|Done' "$log" || true
    if ((status != 0)); then
        echo "-- $name failed (exit status $status); the log: $log"
        failed+=("$name")
    fi
done
if ((${#failed[@]} > 0)); then
    echo "fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
