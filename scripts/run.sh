#!/bin/sh
# Builds Quorin (Release, in build/release) and starts it.
#
#   scripts/run.sh
#
# Installs the Debian packages it needs first, but only when one is missing.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

# What building and showing the window needs. qt6-base-dev brings the GL and
# Vulkan headers that Qt's CMake files look for; the tests directory, which
# every configure reads, needs GoogleTest; fonts-wine has MS Sans Serif, the
# window's font, and fonts-liberation stands in for Arial.
packages="cmake make g++ libboost-dev qt6-base-dev qt6-qpa-plugins libgl-dev libjpeg62-turbo-dev
  libgtest-dev fonts-wine fonts-liberation"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then
    sudo=""
  elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "run.sh: these packages are missing and neither root nor sudo is available:$missing" >&2
    exit 1
  fi
  $sudo apt-get update
  # shellcheck disable=SC2086  # one word per package
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORIN_BUILD_BENCH=OFF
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
