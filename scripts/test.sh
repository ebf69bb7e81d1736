#!/usr/bin/env bash
# The test command: installs what the tests need, builds, and runs every test.
# Works on a fresh Debian 12 machine as root, with or without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh \
    cmake make g++ pkg-config libgtest-dev libbenchmark-dev clang libclang-rt-14-dev \
    qt6-base-dev libgl-dev libjpeg62-turbo-dev fonts-wine fonts-liberation \
    xvfb xauth openbox xdotool x11-utils imagemagick \
    dbus-daemon at-spi2-core python3-pyatspi

jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_WERROR=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
