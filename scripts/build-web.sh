#!/usr/bin/env bash
# Builds Quorin's web page into build/web/: the core and the key rules
# compiled to WebAssembly with Debian's emscripten, and the page around them.
# The folder is the whole page: any static host serves it as it is.
#
#   scripts/build-web.sh           build build/web/
#   scripts/build-web.sh --serve   build it and serve it on http://127.0.0.1:8000/
#   scripts/build-web.sh --tests   also build the tests (GoogleTest under node)
#                                  and install the browsers and drivers the
#                                  page's tests need
#
# On Debian 12 as root; installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
tests=OFF
for option in "$@"; do
    case "$option" in
        --serve) serve=true ;;
        --tests) tests=ON ;;
        *) echo "build-web.sh: unknown option $option" >&2; exit 2 ;;
    esac
done

# emscripten brings node and binaryen; libboost-dev
# the core's big numbers and extended type; esbuild bundles the page's
# scripts into one; imagemagick draws the app's icons;
# libgtest-dev GoogleTest's sources. The end-to-end tests drive
# chromium, firefox-esr, and WebKitGTK's MiniBrowser (webkit2gtk-driver)
# on an Xvfb of their own, where xdotool and setxkbmap (x11-xkb-utils) press
# real keys and locales gives MiniBrowser its languages.
packages=(emscripten esbuild cmake make libboost-dev imagemagick)
[ "$tests" = ON ] && packages+=(libgtest-dev chromium firefox-esr webkit2gtk-driver xvfb xdotool
                                x11-xkb-utils locales)
scripts/install-deps.sh "${packages[@]}"

build=build/web-build
# Warnings are errors: this is the emscripten the script installs, whose
# warnings the sources are kept free of.
emcmake cmake -S web -B "$build" -DQUORIN_WEB_TESTS="$tests" -DQUORIN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ "$tests" = ON ]; then
    # playwright-core, puppeteer-core and selenium-webdriver at the versions
    # package-lock.json names, which drive Debian's browsers and download
    # none of their own, and TypeScript, which checks the page's scripts.
    # Debian's nodejs comes without npm; a Node.js from elsewhere brings its own.
    command -v npm >/dev/null || scripts/install-deps.sh npm
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

echo "The page is in build/web/ ($(du -sh build/web | cut -f1))."
if [ "$serve" = true ]; then
    echo "Serving it on http://127.0.0.1:8000/ (Ctrl+C stops)."
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web
fi
