#!/bin/sh
# Runs one end-to-end test script against a program, on a private X server,
# inside a private D-Bus session (the AT-SPI bus hangs off it), so that nothing
# already running on the machine is used or disturbed.
#
#   run_e2e.sh PROGRAM TESTSCRIPT [ARGS...]
#
# Environment: E2E_TIMEOUT (seconds, default 170) bounds the whole run;
# E2E_ARTIFACTS names a folder for screenshots and logs (default: a fresh
# temporary folder, printed by the test when something failed);
# E2E_WINDOW_MANAGER=0 runs without openbox (bare X server).
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 PROGRAM TESTSCRIPT [ARGS...]" >&2
    exit 2
fi
program=$1
script=$2
shift 2

if [ ! -x "$program" ]; then
    echo "FAIL: program '$program' is not an executable file" >&2
    exit 1
fi

# Debian's Python, where python3-pyatspi lives (another python3 may come first
# in PATH).
python=/usr/bin/python3

missing=""
for tool in Xvfb openbox xdotool xprop import dbus-run-session dbus-send "$python"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    echo "FAIL: missing tools:$missing" >&2
    echo "      apt-get install --no-install-recommends xvfb openbox xdotool x11-utils" \
         "imagemagick dbus-daemon at-spi2-core python3-pyatspi" >&2
    exit 1
fi
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "FAIL: $python cannot import pyatspi (apt-get install python3-pyatspi)" >&2
    exit 1
fi

here=$(dirname "$0")
export PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1
# The timeout signals the harness itself (SIGTERM, so that it tears its
# desktop down; SIGKILL 10 s later); the session bus ends with it.
exec dbus-run-session -- \
    timeout -k 10 "${E2E_TIMEOUT:-170}" "$python" "$script" "$program" "$@"
