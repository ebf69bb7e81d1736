#!/bin/sh
# Runs a test program under Qt's Wayland plugin against weston's headless
# backend, on a socket and in a runtime folder of its own, so that nothing
# already running on the machine is used or disturbed. weston ends with it.
#
#   run_wayland.sh TESTPROGRAM [ARGS...]
#
# weston's own output is printed when the test fails.
set -eu

if [ $# -lt 1 ]; then
    echo "usage: $0 TESTPROGRAM [ARGS...]" >&2
    exit 2
fi
program=$1
shift

missing=""
for tool in weston; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
          echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$plugins/platforms/libqwayland-generic.so" ] || missing="$missing qt6-wayland"
if [ -n "$missing" ]; then
    echo "FAIL: missing:$missing (apt-get install --no-install-recommends weston qt6-wayland)" >&2
    exit 1
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/quorin-wl-XXXXXX")
chmod 700 "$runtime"
socket=quorin-wl-$$
weston_pid=""
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# No idle time: an idle weston stops repainting, and a window that gets no
# frame callbacks stops drawing.
XDG_RUNTIME_DIR=$runtime weston --no-config --backend=headless-backend.so --use-pixman \
    --idle-time=0 --socket="$socket" --log="$runtime/weston.log" &
weston_pid=$!

tries=0
until [ -S "$runtime/$socket" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "FAIL: weston did not open its socket" >&2
        cat "$runtime/weston.log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.05
done

# The headless backend has no seat. Qt 6.4's Wayland text input then crashes
# on the first key event in a text box (a desktop always has a keyboard), so
# the test uses Qt's compose input context, which every Qt installation has.
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    QT_IM_MODULE=compose "$program" "$@" || status=$?
if [ $status -ne 0 ]; then
    echo "--- test program exit status $status; weston's log:" >&2
    cat "$runtime/weston.log" >&2 2>/dev/null || true
fi
exit $status
