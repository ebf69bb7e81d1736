#!/usr/bin/env bash
# The test command: installs what the tests need, builds, and runs every test
# twice: in a normal build, then in a build with the address and
# undefined-behaviour sanitizers, where any report fails the run.
# Works on a fresh Debian 12 machine as root, with or without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh \
    cmake make g++ pkg-config libboost-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
    qt6-base-dev libgl-dev libjpeg62-turbo-dev fonts-wine fonts-liberation \
    xvfb xauth openbox xdotool x11-utils imagemagick \
    dbus-daemon at-spi2-core python3-pyatspi desktop-file-utils appstream \
    weston qt6-wayland

jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_WERROR=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_WERROR=ON \
    -DQUORIN_SANITIZE=ON -DQUORIN_BUILD_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# The web page: the core and filters test tables compiled to WebAssembly and
# run under node, and the page itself in headless Chromium (web.* tests).
scripts/build-web.sh --tests
ctest --test-dir build/web-build --output-on-failure -j"$jobs"
