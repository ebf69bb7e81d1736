#!/usr/bin/env bash
# The test command: installs what the tests need, builds, and runs every test
# in four stages:
#   1. a normal x86-64 build, every test, the end-to-end ones under Xvfb and
#      weston included;
#   2. the same with the address and undefined-behaviour sanitizers, where any
#      report fails the run;
#   3. the core, filter and offscreen window tests cross-built for arm64 and
#      run under qemu, so that both processors are held to the same results;
#   4. the web page: the core and filter tables compiled to WebAssembly under
#      node, and the page itself in Chromium, Firefox and WebKit (web.* tests).
# Works on a fresh Debian 12 machine as root, with or without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything in one install (one `apt-get update`), so that the later stages'
# own scripts find nothing missing.
scripts/install-deps.sh \
    cmake make g++ pkg-config libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
    qt6-base-dev libgl-dev libjpeg62-turbo-dev libfontconfig-dev libboost-dev \
    fonts-wine fonts-liberation \
    xvfb xauth openbox xdotool x11-utils imagemagick \
    dbus-daemon at-spi2-core python3-pyatspi desktop-file-utils appstream \
    weston qt6-wayland \
    g++-aarch64-linux-gnu qemu-user \
    qt6-base-dev:arm64 qt6-qpa-plugins:arm64 libjpeg62-turbo-dev:arm64 libfontconfig-dev:arm64 \
    libgtest-dev:arm64 \
    emscripten esbuild chromium firefox-esr webkit2gtk-driver x11-xkb-utils locales \
    clang-format qt6-l10n-tools

jobs=$(nproc)
stage() { echo; echo "=== $* ($(date -u +%H:%M:%S))"; }
# Optimised, with line tables only: a crash's or a sanitizer's stack still
# names every function and line, and the compiler spends no time tracking
# variables (a third of the largest test tables' compile time).
build_type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

stage "x86-64 build and tests"
cmake -S . -B build/test "${build_type[@]}" -DQUORIN_WERROR=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

stage "sanitizer build and tests"
cmake -S . -B build/sanitize "${build_type[@]}" -DQUORIN_WERROR=ON \
    -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
(
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
)

# arm64: everything but the end-to-end tests (real key strokes through a
# program emulated instruction by instruction would mostly test qemu's speed)
# and the benchmarks.
stage "arm64 cross build, tests under qemu"
cmake -S . -B build/arm64 --toolchain cmake/aarch64-linux-gnu.cmake \
    "${build_type[@]}" -DQUORIN_WERROR=ON -DQUORIN_BUILD_BENCH=OFF
cmake --build build/arm64 -j"$jobs"
ctest --test-dir build/arm64 --output-on-failure -j"$jobs"

stage "web page: WebAssembly under node, the page in Chromium, Firefox and WebKit"
scripts/build-web.sh --tests
ctest --test-dir build/web-build --output-on-failure -j"$jobs"
