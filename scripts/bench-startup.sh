#!/usr/bin/env bash
# Start-up benchmark: quorin against the floor of the toolkit (one Qt Widgets
# window with one line edit), each started alternately on a private Xvfb with
# no window manager. Prints the medians of the time from exec until the main
# window is mapped and until it is first painted, of the peak resident memory
# and of the CPU time, and the ratios quorin/floor.
#
#   scripts/bench-startup.sh                 15 runs each
#   scripts/bench-startup.sh --runs 30 --verbose
#
# Options go to startup_probe (bench/startup/startup_probe.cpp says what each
# figure is). QUORIN_STARTUP_BUILD sets the build folder (default
# build-startup); QUORIN_PROGRAM measures that binary instead of building
# quorin, e.g. a changed copy. The floor is built with quorin's Release
# hardening flags (cmake/hardening.cmake); QUORIN_FLOOR_HARDEN=OFF builds it
# without them, as quorin built with -DQUORIN_HARDEN=OFF would be.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${QUORIN_STARTUP_BUILD:-$root/build-startup}"

# libx11-dev and libxdamage-dev are for the probe; dbus-daemon has
# dbus-run-session; fonts-wine and fonts-liberation are the main window's fonts.
scripts/install-deps.sh \
    cmake make g++ qt6-base-dev qt6-qpa-plugins libgl-dev libjpeg62-turbo-dev libfontconfig-dev \
    libboost-dev libx11-dev libxdamage-dev xvfb dbus-daemon fonts-wine fonts-liberation

jobs=$(nproc)
floor_harden="${QUORIN_FLOOR_HARDEN:-ON}"
tools="$build/tools"
[ "$floor_harden" = ON ] || tools="$build/tools-plain"
cmake -S bench/startup -B "$tools" -DCMAKE_BUILD_TYPE=Release -DQUORIN_HARDEN="$floor_harden" >/dev/null
cmake --build "$tools" -j"$jobs"
program="${QUORIN_PROGRAM:-}"
if [ -z "$program" ]; then
    cmake -S . -B "$build/quorin" -DCMAKE_BUILD_TYPE=Release \
        -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build/quorin" -j"$jobs" --target quorin
    program="$build/quorin/ui/quorin"
fi

scratch=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts
# clients, so nothing here guesses a number or sleeps.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
    3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if ! [ -s "$scratch/display" ]; then
    echo "bench-startup.sh: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
display=":$(head -n1 "$scratch/display")"

mkdir -m 700 "$scratch/runtime"
echo "quorin: $program"
echo "floor:  $tools/floor_window (hardening flags $floor_harden)"
echo "display $display (Xvfb, no window manager), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
# One session bus for all runs, so that Qt finds one and starts no daemon of
# its own; both programs get the same environment. In a container
# dbus-daemon complains that it cannot raise its file limit: harmless.
env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" \
    dbus-run-session -- "$tools/startup_probe" "$@" "quorin=$program" "floor=$tools/floor_window" \
    2> >(grep -v 'Failed to set fd limit' >&2)
