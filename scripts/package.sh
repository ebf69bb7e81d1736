#!/usr/bin/env bash
# Builds Quorin in release mode and packs it as a Debian package:
# build/package/quorin_<version>_<arch>.deb.
#
#   scripts/package.sh
#   apt-get install ./build/package/quorin_*.deb
#
# On Debian 12 as root; installs the build tools it needs first, but only
# when one is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-dev brings dpkg-shlibdeps, which finds the minimum versions of the
# libraries the program links.
scripts/install-deps.sh cmake make g++ libboost-dev qt6-base-dev libgl-dev libjpeg62-turbo-dev dpkg-dev

build=build/package-build
out=build/package

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# CPack keeps its staging tree next to the package; both stay in the build
# tree, and only the .deb goes to build/package.
rm -f "$build"/cpack/quorin_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack"
debs=("$build"/cpack/quorin_*.deb)
if ((${#debs[@]} != 1)); then
    echo "package.sh: expected one package from cpack, found: ${debs[*]}" >&2
    exit 1
fi
mkdir -p "$out"
rm -f "$out"/quorin_*.deb
cp "${debs[0]}" "$out/"
deb="$out/$(basename "${debs[0]}")"

echo
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
echo
echo "Built $deb"
echo "Install it with: apt-get install ./$deb"
