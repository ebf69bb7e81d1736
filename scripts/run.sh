#!/bin/sh
# Builds Quorin (Release, in build/release) and starts it.
#
#   scripts/run.sh
#
# Installs the Debian packages it needs first, but only when one is missing
# (through scripts/install-deps.sh; with sudo when not run as root).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

# What building and showing the window needs. qt6-base-dev brings the GL and
# Vulkan headers that Qt's CMake files look for; libfontconfig-dev is for
# finding the window font; the core needs Boost's headers; fonts-wine has MS
# Sans Serif, the window's font, and fonts-liberation stands in for Arial.
# The tests are not built, so GoogleTest is not needed.
"$root/scripts/install-deps.sh" cmake make g++ qt6-base-dev qt6-qpa-plugins libgl-dev \
  libjpeg62-turbo-dev libfontconfig-dev libboost-dev fonts-wine fonts-liberation

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF
cmake --build "$build" --target quorin -j "$(nproc)"
program="$build/ui/quorin"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<EOF
Quorin is built ($program) but there is no display to show it on
(neither DISPLAY nor WAYLAND_DISPLAY is set).

Run it on a desktop session, or on a virtual X server:

  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" $0

(apt-get install xvfb; add openbox to get window frames and size limits).
Over SSH, connect with X forwarding (ssh -X) and run $0 again.
EOF
  exit 1
fi

# Without a session bus Qt would start a dbus-daemon of its own and leave it
# running after the program ends.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null 2>&1; then
  exec dbus-run-session -- "$program"
fi
exec "$program"
